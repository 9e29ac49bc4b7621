/*
 * Splits the recommended products by display term into a shown and a hidden list of codes, both
 * kept with a rebuild counter in one static state. The getters return references into that state,
 * so a later rebuild changes a list the caller still holds.
 */
#include "features/store/recommend_store_control.h"

#include <algorithm>

#include "app/shell/time_control.h"

namespace gn {
namespace {
struct DisplayState {
  std::vector<int32_t> shown;
  std::vector<int32_t> hidden;
  int32_t updates = 0;
};
DisplayState& Display() {
  static DisplayState state;
  return state;
}
}  // namespace

void RecommendStoreControl::UpdateDisplayList() {
  if (!IsOpened()) return;
  std::vector<const RecommendStoreData*> rows;
  for (const Data& entry : List())
    if (entry.model) rows.push_back(entry.model.get());
  // Rows with the same index keep their table order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
  const int64_t now = TimeControl::CurrentTimeMs();
  DisplayState& s = Display();
  s.shown.clear();
  s.hidden.clear();
  for (const RecommendStoreData* row : rows) {
    // A missing start or end leaves that side open. Both limits belong to the term: 1000 to 2000
    // shows at 2000 and hides at 2001.
    const bool started = !row->timeStartAt || *row->timeStartAt <= now;
    const bool ended = row->timeEndAt && *row->timeEndAt < now;
    (started && !ended ? s.shown : s.hidden).push_back(row->code);
  }
  ++s.updates;
}

const std::vector<int32_t>& RecommendStoreControl::DisplayList() { return Display().shown; }
const std::vector<int32_t>& RecommendStoreControl::HiddenList() { return Display().hidden; }
int32_t RecommendStoreControl::UpdateCount() { return Display().updates; }

}  // namespace gn
