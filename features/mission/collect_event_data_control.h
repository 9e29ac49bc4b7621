#pragma once
// The collect events, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class CollectEventDataControl : public TableControl<CollectEventDataControl, CollectEventData> {};

}  // namespace gn
