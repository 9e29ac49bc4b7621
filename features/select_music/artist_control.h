#pragma once
// The artists, by code in table order. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class ArtistControl : public TableControl<ArtistControl, ArtistData> {};

}  // namespace gn
