#pragma once
// The daily and weekly missions, by code. Each entry takes its detail row
// from the detail table when it is built (the detail table opens first) and
// its reward icon's path once. Rebuilt at each master-data opening.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "features/mission/mission_detail_control.h"

namespace gn {

class MissionDataControlData : public TableData<MissionData> {
 public:
  explicit MissionDataControlData(std::shared_ptr<MissionData> record);

  // None when the detail table has no row of the mission's condition code.
  const std::optional<MissionDetailControlData>& detailData() const { return detailData_; }
  // Null when the icon's code is not an extra resource.
  const std::shared_ptr<WWWFile::DownloadPath>& ItemIconPath() const { return itemIconPath_; }

  std::string Name() const;
  std::string Description() const;
  std::string ItemName() const;
  int32_t RewardQuantity() const { return model->rewardQuantity; }
  const std::string& UriString() const { return model->uri; }
  int64_t CompleteCount() const { return model->value; }
  int16_t Index() const { return model->index; }
  // The detail row's kind; NONE without a detail row.
  MissionType Type() const { return detailData_ ? detailData_->Type() : MissionType::NONE; }

 private:
  std::optional<MissionDetailControlData> detailData_;
  std::shared_ptr<WWWFile::DownloadPath> itemIconPath_;
};

class MissionDataControl : public TableControl<MissionDataControl, MissionData, MissionDataControlData> {
 public:
  static const Data* GetData(int16_t code) { return Find(code); }
};

}  // namespace gn
