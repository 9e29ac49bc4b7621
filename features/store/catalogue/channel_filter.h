#pragma once
// Whether a store row sold on a device channel is offered on this build: its
// channel is the build's or the one for all channels; a row without a
// channel never is.

#include "data/asset/asset_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

inline bool IsOfferedOnThisChannel(const IOrderedStoreRealMoneyAsset& row) {
  return row.targetDevice.has_value() &&
         (*row.targetDevice == AssetControl::TargetDevice() || *row.targetDevice == Channel::COMMON);
}

}  // namespace gn
