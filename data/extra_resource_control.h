#pragma once
// The extra resources, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class ExtraResourceControl : public TableControl<ExtraResourceControl, ExtraResourceData> {};

}  // namespace gn
