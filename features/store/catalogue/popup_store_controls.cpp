/*
 * Keeps two sets of special store rows, each in a list held beside its table. The first list is
 * filled and sorted when its table opens and is filtered anew at each request. The second is
 * rebuilt by UpdateDisplayList, which must run before Increase or GetDataList can see a row.
 * Increase counts a player action on the matching rows and restarts their counts on a new date.
 * Open time, day count and availability live in the player's preferences under keys that end in
 * the row code.
 */
#include "features/store/catalogue/popup_store_controls.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "app/shell/time_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "features/account/player/user_control.h"
#include "foundation/time_extension.h"

namespace gn {

using P = AssetPathControl;

namespace {

// Built on first use, so no other static object can reach the list before it exists.
std::vector<PopupListStoreControl::DataPtr>& Datas() {
  static std::vector<PopupListStoreControl::DataPtr> datas;
  return datas;
}
std::vector<PopupStoreControl::DataPtr>& Offers() {
  static std::vector<PopupStoreControl::DataPtr> offers;
  return offers;
}

// Row 12 with the day prefix gives "special_store_day_12". Changing a prefix would leave the
// values already saved under the old key unread.
std::string Key(const char* prefix, int32_t code) { return prefix + std::to_string(code); }

// Compares year, month and day, so 5 March and 5 April differ although the day number is the same.
bool SameDate(DateTime a, DateTime b) { return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day(); }

}  // namespace

PopupListStoreControlData::PopupListStoreControlData(std::shared_ptr<PopupStoreData> record)
    : StoreRowData(std::move(record)), image_(&P::PATH_FOLDER_IMAGE_STORE_SPECIAL, "_ja", "_zh") {}
std::string PopupListStoreControlData::Subject() const { return LocaleControl::GetString(model->subject); }
std::string PopupListStoreControlData::Description() const { return LocaleControl::GetString(model->description); }
std::string PopupListStoreControlData::DetailDescription() const {
  return LocaleControl::GetString(model->detailDescription);
}
void PopupListStoreControlData::RegisterDownloads() { MediaDownload::AddDownloadPath(ProductImagePath()); }

// Sorts the separate list, not Map(); rows with an equal Index keep their order from Map().
void PopupListStoreControl::AfterOpen() {
  Datas() = Map();
  std::stable_sort(Datas().begin(), Datas().end(),
                   [](const DataPtr& a, const DataPtr& b) { return a->Index() < b->Index(); });
}
// The list holds its own pointers to the rows, so it has to be emptied along with the table.
void PopupListStoreControl::Close() {
  Base::Close();
  Datas().clear();
}
const std::vector<PopupListStoreControl::DataPtr>& PopupListStoreControl::datas() { return Datas(); }

// No value means the table is closed; an empty list means it is open but no row qualifies.
std::optional<std::vector<PopupListStoreControl::DataPtr>> PopupListStoreControl::GetDisplayList() {
  if (!IsOpened()) return std::nullopt;
  // Read once, so every row is judged at the same moment.
  const DateTime now = TimeControl::CurrentTime();
  std::vector<DataPtr> list;
  for (const DataPtr& d : Datas())
    if (d->IsDisplayed(now) && d->TotalBuyCount() > 0) list.push_back(d);
  return list;
}

// A closed table answers true without asking for the saved day.
bool PopupListStoreControl::SameTodayCheck() { return !IsOpened() || UserControl::SameDayCheck(DAYCHECK_KEY); }
void PopupListStoreControl::TodayCheckSave() { UserControl::SaveDayCheck(DAYCHECK_KEY); }

PopupStoreControlData::PopupStoreControlData(std::shared_ptr<PopupStoreData> record)
    : StoreRowData(std::move(record)), image_(&P::PATH_FOLDER_IMAGE_STORE_SPECIAL, "_jp", "_zh") {}
std::string PopupStoreControlData::Subject() const { return LocaleControl::GetString(model->subject); }
std::string PopupStoreControlData::Description() const { return LocaleControl::GetString(model->description); }
std::string PopupStoreControlData::DetailDescription() const {
  return LocaleControl::GetString(model->detailDescription);
}
void PopupStoreControlData::RegisterDownloads() { MediaDownload::AddDownloadPath(ProductImagePath()); }

// Reads the preference on first use and then answers from the cached value. With nothing usable
// stored, the open time becomes now and is saved at once, so the first Increase finds today's date
// and leaves the counts alone.
DateTime PopupStoreControlData::OpenTime() {
  if (!openTime_) {
    const std::string stored = UserControl::Prefs::GetString(Key("special_store_open_time_", Code()));
    int64_t ms = 0;
    const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), ms);
    // The whole text must be one number that fits: "123abc" stops early and an overlong number
    // reports an error, and both fall back to now.
    if (stored.empty() || ec != std::errc() || end != stored.data() + stored.size()) ms = TimeControl::CurrentTimeMs();
    SetOpenTime(TimeExtension::MsToDateTime(ms));
  }
  return *openTime_;
}

void PopupStoreControlData::SetOpenTime(DateTime time) {
  // Skips the preference write when the time is unchanged; on the first call the cache is empty,
  // so the value is written.
  if (openTime_ && *openTime_ == time) return;
  openTime_ = time;
  UserControl::Prefs::SetString(Key("special_store_open_time_", Code()),
                                std::to_string(TimeExtension::DateTimeToUnixTimeMs(time)));
}

int32_t PopupStoreControlData::DayCount() const {
  return UserControl::Prefs::GetInt(Key("special_store_day_", Code()), 0);
}
void PopupStoreControlData::SetDayCount(int32_t count) {
  UserControl::Prefs::SetInt(Key("special_store_day_", Code()), count);
}
// A row with nothing stored counts as available, because the default is 1; any stored value other
// than 1 reads as not available.
bool PopupStoreControlData::IsAvailable() const {
  return UserControl::Prefs::GetInt(Key("special_store_available_", Code()), 1) == 1;
}
void PopupStoreControlData::SetIsAvailable(bool available) {
  UserControl::Prefs::SetInt(Key("special_store_available_", Code()), available ? 1 : 0);
}

// On a closed table it returns early and leaves the previous offers in place. The first condition
// accepts every row, which leaves the display check at one shared time to decide.
void PopupStoreControl::UpdateDisplayList() {
  if (!IsOpened()) return;
  const DateTime now = TimeControl::CurrentTime();
  RebuildDisplayLists(
      Map(), [](const Data&) { return true; }, [now](const Data& d) { return d.IsDisplayed(now); }, Offers(), nullptr);
}
const std::vector<PopupStoreControl::DataPtr>& PopupStoreControl::DisplayList() { return Offers(); }

void PopupStoreControl::Increase(PrintSight sight, ActionType actionType) {
  if (!IsOpened()) return;
  const DateTime now = TimeControl::CurrentTime();
  for (const DataPtr& d : Offers()) {
    if (d->PrintSight_() != sight || d->ActionType_() != actionType) continue;
    // A new calendar date, not merely a new day of the month, restarts the count.
    if (!SameDate(d->OpenTime(), now)) {
      // The new date must be stored along with the zeroed counts, or the next action today would
      // restart them again. With a count of 4 from yesterday, today's first action sets 0 and then
      // 1; the second makes it 2.
      d->SetOpenTime(now);
      d->SetActionCount(0);
      d->SetDayCount(0);
    }
    d->SetActionCount(d->ActionCount() + 1);
  }
}

// Reads the offers as last rebuilt and checks IsValid at each call, so a row that stopped being
// valid since then drops out.
std::optional<std::vector<PopupStoreControl::DataPtr>> PopupStoreControl::GetDataList() {
  if (!IsOpened()) return std::nullopt;
  std::vector<DataPtr> list;
  for (const DataPtr& d : Offers())
    if (d->IsValid()) list.push_back(d);
  std::stable_sort(list.begin(), list.end(), [](const DataPtr& a, const DataPtr& b) {
    // Orders by sight, then action type, then code, which makes the result independent of the
    // order of the offers as long as codes differ.
    return std::tuple(static_cast<int32_t>(a->PrintSight_()), static_cast<int32_t>(a->ActionType_()), a->Code()) <
           std::tuple(static_cast<int32_t>(b->PrintSight_()), static_cast<int32_t>(b->ActionType_()), b->Code());
  });
  return list;
}

}  // namespace gn
