#pragma once
// The providable cash codes of the currencies and their currency.

#include <cstdint>

#include "features/store/catalogue/payment_category_control.h"

namespace gn {

enum class ProvidableItem_Cash : int32_t {
  DIAMOND = 1,
  FREE_DIAMOND = 2,
  RHYTHM_POINT = 3,
  FREE_RHYTHM_POINT = 4,
  HEADPHONE = 5,
  FREE_HEADPHONE = 6,
  ARENACOIN = 15,
  FREE_ARENACOIN = 16,
  MIC = 17,
  FREE_MIC = 18,
  VINTRECOIN = 4832,
  FREE_VINTRECOIN = 4833,
};

class ProvidableItemControl {
 public:
  class ProvidableCash {
   public:
    // The currency of a cash code; the coin codes have none.
    static PaymentCategoryControl::PaymentCash::TYPE GetProvidableCashType(ProvidableItem_Cash code);
  };
};

}  // namespace gn
