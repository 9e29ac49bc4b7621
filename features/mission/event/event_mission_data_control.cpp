/*
 * Turns each event mission record into a row that resolves its condition detail, icon path and
 * background path once, when built, and looks its texts up again on every call. The event and
 * group searches walk the whole table in its own order.
 */
#include "features/mission/event/event_mission_data_control.h"

#include "data/asset/asset_path_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"

namespace gn {

namespace {
// Keeps the low 32 bits of the code: 4294967295 becomes -1, and codes within the int32 range pass
// unchanged.
std::string Text(int64_t code) { return LocaleControl::GetString(static_cast<int32_t>(static_cast<uint32_t>(code))); }
}  // namespace

// The record is moved into the base, so the body reads it through model only.
EventMissionDataControlData::EventMissionDataControlData(std::shared_ptr<EventMissionData> record)
    : TableData(std::move(record)) {
  if (const MissionDetailControl::Data* detail = MissionDetailControl::GetData(model->conditionCode))
    detailData_ = *detail;
  itemIconPath_ = ExtraResourceControl::FindPath(model->itemIcon);
  if (!model->backgroundImage.empty()) {
    // The folder and suffix as the table's paths have always been written
    // ("eventMission/detail" without a separator, "zh" or "ja" without "_").
    const char* suffix = LocaleControl::LanguageBuiltInType() == Language::esES ? "zh" : "ja";
    backgroundPath_ = std::make_shared<WWWFile::DownloadPath>(
        AssetPathControl::ToImagePath(model->backgroundImage, AssetPathControl::PATH_FOLDER_IMAGE_EVENT_MISSION_DETAIL(),
                                      std::to_string(model->code), suffix));
  }
}

std::string EventMissionDataControlData::Title() const { return Text(model->titleLocale); }
std::string EventMissionDataControlData::TabTitle() const { return Text(model->tabTitleLocale.value_or(0)); }
std::string EventMissionDataControlData::MissionDesc() const { return Text(model->missionDescLocale.value_or(0)); }
std::string EventMissionDataControlData::Desc() const {
  // An absent code skips the lookup, unlike MissionDesc, which then asks for the text of code 0.
  return model->descLocale ? Text(*model->descLocale) : std::string();
}
std::string EventMissionDataControlData::ItemName() const { return Text(model->itemName); }

std::vector<EventMissionDataControlData::PathPtr> EventMissionDataControlData::DownloadPaths() const {
  // Holds the background alone; the item icon is not listed.
  if (!backgroundPath_) return {};
  return {backgroundPath_};
}

std::vector<const EventMissionDataControl::Data*> EventMissionDataControl::GetEventDataList(int16_t eventCode) {
  std::vector<const Data*> out;
  for (const Data& d : List())
    if (d.EventCode() == eventCode) out.push_back(&d);
  return out;
}

// An absent tab title reads as the text of code 0, so such rows are passed over only while that
// text is empty. For event 5, group 2 in the tests, 53 is skipped that way and 54 is returned.
const EventMissionDataControl::Data* EventMissionDataControl::FindGroupData(int16_t eventCode, int16_t groupCode) {
  for (const Data& d : List())
    if (d.EventCode() == eventCode && d.GroupCode() == groupCode && !d.TabTitle().empty()) return &d;
  return nullptr;
}

}  // namespace gn
