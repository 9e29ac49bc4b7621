#pragma once
// The diamond catalogue, by code in table order (the table holds the rows of
// the build's channel only). Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class DiamondStoreControl : public TableControl<DiamondStoreControl, DiamondStoreData> {};

}  // namespace gn
