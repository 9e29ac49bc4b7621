#pragma once
// The pop-up store products of this channel, by code in table order. Rebuilt
// at each master-data opening.

#include "data/asset/table_control.h"
#include "features/store/channel_filter.h"

namespace gn {

class PopupListStoreControl : public TableControl<PopupListStoreControl, PopupStoreData> {
 public:
  static bool Keep(const PopupStoreData& row) { return IsOfferedOnThisChannel(row); }
};

}  // namespace gn
