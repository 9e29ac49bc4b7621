#pragma once
// The card packs of each year, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class CardPackYearControl : public TableControl<CardPackYearControl, CardPackYearData> {};

}  // namespace gn
