#pragma once
// The event missions, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class EventMissionDataControl : public TableControl<EventMissionDataControl, EventMissionData> {};

}  // namespace gn
