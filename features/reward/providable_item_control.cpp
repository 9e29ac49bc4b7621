/*
 * Folds the paid and the free code of a currency into one payment type through a single switch
 * that reads no state.
 */
#include "features/reward/providable_item_control.h"

namespace gn {

PaymentCategoryControl::PaymentCash::TYPE ProvidableItemControl::ProvidableCash::GetProvidableCashType(
    ProvidableItem_Cash code) {
  using T = PaymentCategoryControl::PaymentCash::TYPE;
  switch (code) {
    case ProvidableItem_Cash::DIAMOND: case ProvidableItem_Cash::FREE_DIAMOND: return T::Diamond;
    case ProvidableItem_Cash::RHYTHM_POINT: case ProvidableItem_Cash::FREE_RHYTHM_POINT: return T::RhythmPoint;
    case ProvidableItem_Cash::HEADPHONE: case ProvidableItem_Cash::FREE_HEADPHONE: return T::Headphone;
    case ProvidableItem_Cash::ARENACOIN: case ProvidableItem_Cash::FREE_ARENACOIN: return T::ArenaCoin;
    case ProvidableItem_Cash::MIC: case ProvidableItem_Cash::FREE_MIC: return T::Mic;
    // Numbers without an enumerator land here too: 7 or -1 cast to the enum gives NONE, just as
    // 4832 does.
    default: return T::NONE;
  }
}

}  // namespace gn
