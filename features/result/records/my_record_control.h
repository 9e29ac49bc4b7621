#pragma once
// The monthly-record rewards by range of songs achieved, by code in table
// order, with the rows valid now. Row 1's start is the first year of the
// monthly records. Rebuilt at each master-data opening.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "features/result/records/record_reward_data.h"

namespace gn {

class MyRecordControlData : public RecordRewardData<MyRecordData> {
 public:
  using RecordRewardData::RecordRewardData;
  // No upper bound.
  static constexpr int16_t kOpenMax = 9999;
  int16_t ClearMusicMin() const { return model->clearMusicMin; }
  int16_t ClearMusicMax() const { return model->clearMusicMax; }
  // The range in the locale's pattern; without an upper bound its second
  // argument is empty.
  std::string QualifyingText() const;
};

class MyRecordControl : public TableControl<MyRecordControl, MyRecordData, MyRecordControlData> {
 public:
  static constexpr const char* CLASSNAME = "MyRecordControl";
  static void Close();
  // The rows whose window holds now, in table order.
  static void UpdateDisplayList();
  // None before the first UpdateDisplayList.
  static const std::optional<std::vector<const Data*>>& CurrentRecordList();
};

}  // namespace gn
