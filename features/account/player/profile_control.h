#pragma once
// The profile pictures a player may choose, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class ProfileControl : public TableControl<ProfileControl, ProfileData> {};

}  // namespace gn
