#include "features/store/store_popup.h"

namespace gn {

void StorePopup::SetCurrentItems(bool /*isAlign*/, int32_t jumpIndex) {
  ++refillCount;
  lastJumpIndex = jumpIndex;
}

}  // namespace gn
