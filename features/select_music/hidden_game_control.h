#pragma once
// The hidden games, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class HiddenGameControl : public TableControl<HiddenGameControl, HiddenGameData> {};

}  // namespace gn
