#pragma once
// The card intensify rules, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class CardIntensifyControl : public TableControl<CardIntensifyControl, CardIntensifyData> {};

}  // namespace gn
