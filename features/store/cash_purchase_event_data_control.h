#pragma once
// The purchase events, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class CashPurchaseEventDataControl : public TableControl<CashPurchaseEventDataControl, CashPurchaseEventData> {};

}  // namespace gn
