#pragma once
// The world-record events, by code in table order: which one runs now and
// which ones may still be looked at. Rebuilt at each master-data opening.

#include <cstdint>
#include <vector>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "features/result/records/record_reward_data.h"

namespace gn {

class WorldRecordControlData : public RecordRewardData<WorldRecordData> {
 public:
  using RecordRewardData::RecordRewardData;
  // The minimum date when the row has no end.
  DateTime EndAt() const { return record_reward::ToDate(model->timeEndAt); }
};

class WorldRecordControl : public TableControl<WorldRecordControl, WorldRecordData, WorldRecordControlData> {
 public:
  static constexpr const char* CLASSNAME = "WorldRecordControl";
  // The first event in table order whose window holds now; -1 when none.
  static int16_t GetCurrentWorldRecordCode();
  // The events that have started and ended no earlier than (year - 1) years
  // ago; an event without an end is never among them.
  static std::vector<int16_t> GetWorldRecordCodes(int16_t year);
};

}  // namespace gn
