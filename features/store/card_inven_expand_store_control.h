#pragma once
// The card inventory expansions on sale, by code in table order. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class CardInvenExpandStoreControl : public TableControl<CardInvenExpandStoreControl, CardInvenExpandStoreData> {};

}  // namespace gn
