#pragma once
// The daily and weekly missions, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class MissionDataControl : public TableControl<MissionDataControl, MissionData> {};

}  // namespace gn
