#pragma once
// The comeback attendance rewards, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class ComebackAttendanceControl : public TableControl<ComebackAttendanceControl, ComebackAttendanceData> {};

}  // namespace gn
