#pragma once
// The select-card offers, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class SelectCardControl : public TableControl<SelectCardControl, SelectCardData> {};

}  // namespace gn
