#pragma once
// The mission details, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class MissionDetailControl : public TableControl<MissionDetailControl, MissionDetailData> {};

}  // namespace gn
