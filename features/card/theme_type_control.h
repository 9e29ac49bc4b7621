#pragma once
// The theme types of the cards, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class ThemeTypeControl : public TableControl<ThemeTypeControl, ThemeTypeData> {};

}  // namespace gn
