#pragma once
// The major groups, by code in table order. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class MajorGroupControl : public TableControl<MajorGroupControl, MajorGroupData> {};

}  // namespace gn
