#pragma once
// The store's popup, as far as the membership follow-ups use it: refilling
// the current tab's items. The store screens build on it.

#include <cstdint>

#include "app/ui/popup.h"

namespace gn {

class StorePopup : public engine::ComponentOf<StorePopup, Popup> {
 public:
  StorePopup() { isStorePopup = true; }
  // Refills the selected tab's item list, aligned or not, scrolled to an item
  // index (-1: no jump).
  virtual void SetCurrentItems(bool isAlign, int32_t jumpIndex);

  // How often the items were refilled, and with which jump (the store
  // screens redraw from them).
  int32_t refillCount = 0;
  int32_t lastJumpIndex = -1;
};

}  // namespace gn
