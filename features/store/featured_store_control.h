#pragma once
// The special catalogue, by code in table order. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class SpecialStoreControl : public TableControl<SpecialStoreControl, SpecialStoreData> {};

}  // namespace gn
