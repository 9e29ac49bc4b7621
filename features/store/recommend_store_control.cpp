#include "features/store/recommend_store_control.h"

#include <algorithm>

#include "app/shell/time_control.h"
#include "data/asset/records/store_event_records.h"
#include "data/storage/storage.h"

namespace gn {
namespace {
struct DisplayState {
  std::vector<int32_t> shown;
  std::vector<int32_t> hidden;
  int32_t updates = 0;
};
DisplayState& S() {
  static DisplayState state;
  return state;
}
}  // namespace

void RecommendStoreControl::UpdateDisplayList() {
  using Table = Storage<int16_t, RecommendStoreData>;
  if (!Table::IsOpened()) return;
  std::vector<std::shared_ptr<const RecommendStoreData>> rows;
  for (const auto& value : Table::Values())
    if (value) rows.push_back(value);
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
  const int64_t now = TimeControl::CurrentTimeMs();
  DisplayState& s = S();
  s.shown.clear();
  s.hidden.clear();
  for (const auto& row : rows) {
    const bool started = !row->timeStartAt || *row->timeStartAt <= now;
    const bool ended = row->timeEndAt && *row->timeEndAt < now;
    (started && !ended ? s.shown : s.hidden).push_back(row->code);
  }
  ++s.updates;
}

const std::vector<int32_t>& RecommendStoreControl::DisplayList() { return S().shown; }
const std::vector<int32_t>& RecommendStoreControl::HiddenList() { return S().hidden; }
int32_t RecommendStoreControl::UpdateCount() { return S().updates; }

}  // namespace gn
