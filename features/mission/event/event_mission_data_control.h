#pragma once
// The event missions of the master data, by code: each row's texts, reward,
// link and group, its condition row looked up once, and its group's
// background picture (registered for the bulk download when built).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "features/mission/mission_detail_control.h"

namespace gn {

class EventMissionDataControlData : public TableData<EventMissionData> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  explicit EventMissionDataControlData(std::shared_ptr<EventMissionData> record);

  // None when the detail table lacks the row's condition code.
  const std::optional<MissionDetailControlData>& detailData() const { return detailData_; }
  int16_t EventCode() const { return model->eventCode; }
  int16_t GroupCode() const { return model->groupCode; }
  int16_t Index() const { return model->index; }
  std::string Title() const;
  // The text of locale code 0 when the row has no tab title or description.
  std::string TabTitle() const;
  std::string MissionDesc() const;
  // Empty when the row has no description.
  std::string Desc() const;
  int64_t CompleteCount() const { return model->value; }
  std::string ItemName() const;
  const PathPtr& ItemIconPath() const { return itemIconPath_; }
  int32_t RewardQuantity() const { return model->rewardQuantity; }
  const std::string& Uri() const { return model->uri; }
  // Null when the row names no background picture.
  const PathPtr& BackgroundPath() const { return backgroundPath_; }
  std::vector<PathPtr> DownloadPaths() const;

 private:
  std::optional<MissionDetailControlData> detailData_;
  PathPtr itemIconPath_;
  PathPtr backgroundPath_;
};

class EventMissionDataControl
    : public TableControl<EventMissionDataControl, EventMissionData, EventMissionDataControlData> {
 public:
  static const Data* GetData(int16_t code) { return Find(code); }
  static std::vector<const Data*> GetEventDataList(int16_t eventCode);
  // The group's head row: the first of that event and group whose tab title
  // is not empty.
  static const Data* FindGroupData(int16_t eventCode, int16_t groupCode);
};

}  // namespace gn
