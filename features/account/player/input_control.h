#pragma once
// The character ranges allowed in the texts players type, by code (empty while
// the table is closed). Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class InputControl : public TableControl<InputControl, InputCharRangeData> {};

}  // namespace gn
