#pragma once
// The world record entries, by code in table order. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class WorldRecordControl : public TableControl<WorldRecordControl, WorldRecordData> {};

}  // namespace gn
