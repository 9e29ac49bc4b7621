#pragma once
// The card catalogue, by code. Rebuilt at each master-data opening.

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"

namespace gn {

class CardControl : public TableControl<CardControl, CardData> {};

}  // namespace gn
