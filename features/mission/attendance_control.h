#pragma once
// The attendance entries, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class AttendanceControl : public TableControl<AttendanceControl, AttendanceData> {};

}  // namespace gn
