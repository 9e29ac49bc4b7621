#pragma once
// The league's fill-in players, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class NpcControl : public TableControl<NpcControl, NpcData> {};

}  // namespace gn
