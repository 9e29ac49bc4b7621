#pragma once
// The groups of item kinds that delivery, the card reveal and the store test
// for, and the providable cash codes with their currency. Kinds are compared
// by number, so numbers without a member (40 to 49 among them) belong to the
// groups their range names.

#include <cstdint>

#include "client/model/payment_category.h"

namespace gn {

class PaymentCategoryControl {
 public:
  class PaymentCard {
   public:
    // 0, 1, 2, 8, 15, 17, 18-21, 29-31, 38, 39-50, 54, 55, 62, 63.
    static bool IsPaymentTypeCardPack(PaymentCategory kind);
    // 1, 18-21, 29-31, 38, 39-50.
    static bool IsPaymentTypePremiumCardPack(PaymentCategory kind);
    // 1, 29, 30, 31.
    static bool IsCardPackPremium(PaymentCategory kind);
    // 18-21, 39-50.
    static bool IsCardPackYear(PaymentCategory kind);
  };
  class PaymentCash {
   public:
    enum class TYPE : int32_t { Diamond = 0, RhythmPoint = 1, Headphone = 2, VintreCoin = 3, ArenaCoin = 4, Mic = 5, NONE = 6 };
  };
};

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
