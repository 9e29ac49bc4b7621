/*
 * Picks the reward rows whose display window holds the current time and words a row's range of
 * songs. The picked list points at the table's own rows, so closing the table drops it too.
 */
#include "features/result/records/my_record_control.h"

#include <exception>

#include "app/shell/time_control.h"
#include "data/locale_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {

namespace {
constexpr int32_t kQualifyingPattern = 100102003;

std::optional<std::vector<const MyRecordControl::Data*>>& Current() {
  static std::optional<std::vector<const MyRecordControl::Data*>> list;
  return list;
}
}  // namespace

std::string MyRecordControlData::QualifyingText() const {
  const std::string pattern = LocaleControl::GetString(kQualifyingPattern);
  // A row of 10 to 19 passes 10 and 19 to the pattern; one of 10 to 9999 passes 10 and an empty
  // string.
  if (ClearMusicMax() == kOpenMax) return Format(pattern, ClearMusicMin(), std::string());
  return Format(pattern, ClearMusicMin(), ClearMusicMax());
}

void MyRecordControl::Close() {
  TableControl::Close();
  Current().reset();
}

void MyRecordControl::UpdateDisplayList() {
  const DateTime now = TimeControl::CurrentTime();
  std::vector<const Data*> list;
  for (const Data& data : List()) {
    // A row that throws while being checked is logged and left out, so it does not cost the other
    // rows their place.
    try {
      if (data.IsDisplayed(now)) list.push_back(&data);
    } catch (const std::exception& e) {
      Ext::DebugX::LogWarning(
          Format("[{0}] UpdateDisplayList skips row {1}: {2}", CLASSNAME, data.Code(), std::string(e.what())));
    }
  }
  // Set even when no row qualifies, so an empty list differs from one never built.
  Current() = std::move(list);
}

const std::optional<std::vector<const MyRecordControl::Data*>>& MyRecordControl::CurrentRecordList() {
  return Current();
}

}  // namespace gn
