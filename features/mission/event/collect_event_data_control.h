#pragma once
// The collect events of the master data, by their 64-bit code: texts, box
// prices, the premium box's cool-down and daily cap, and the ticket and
// background pictures (registered for the bulk download when built).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace gn {

class CollectEventDataControlData : public TableData<CollectEventData> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  explicit CollectEventDataControlData(std::shared_ptr<CollectEventData> record);

  std::string ItemName() const;
  std::string EventDescription() const;
  std::string EventTitle() const;
  std::string GeneralBoxDescription() const;
  std::string PremiumBoxDescription() const;
  int32_t GeneralBoxOpenItemValue() const { return model->openItemValue1; }
  int32_t PremiumBoxOpenItemValue() const { return model->openItemValue2; }
  int32_t PremiumBoxOpenDiamondValue() const { return model->openItemValue3; }
  int16_t GeneralBoxOpenCooltime() const { return model->openItemCooltime1; }
  int16_t PremiumBoxOpenCooltime() const { return model->openItemCooltime2; }
  int32_t PremiunBoxOpenMaxCount() const { return model->openItemMaxcount; }
  const PathPtr& EventItemImagePath() const { return itemPath_; }
  const PathPtr& EventBgImagePath() const { return bgPath_; }
  std::array<PathPtr, 2> DownloadPaths() const { return {itemPath_, bgPath_}; }

 private:
  PathPtr itemPath_;
  PathPtr bgPath_;
};

class CollectEventDataControl
    : public TableControl<CollectEventDataControl, CollectEventData, CollectEventDataControlData> {
 public:
  static const Data* GetData(int64_t code) { return Find(code); }
};

}  // namespace gn
