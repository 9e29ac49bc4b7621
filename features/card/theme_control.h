#pragma once
// The card themes, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class ThemeControl : public TableControl<ThemeControl, ThemeData> {};

}  // namespace gn
