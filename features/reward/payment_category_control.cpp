/*
 * Sorts item kinds and cash codes into groups by number. The card checks build on each other: the
 * pack check names nine single kinds and hands the rest to the premium check, which joins two
 * inner groups and 38. A number added to an inner group therefore also becomes a premium pack and
 * a card pack.
 */
#include "features/reward/payment_category_control.h"

namespace gn {
namespace {
int32_t N(PaymentCategory kind) { return static_cast<int32_t>(kind); }
// Both ends count: 21 lies in 18 to 21, 22 does not.
bool In(int32_t n, int32_t lo, int32_t hi) { return n >= lo && n <= hi; }
}  // namespace

bool PaymentCategoryControl::PaymentCard::IsCardPackYear(PaymentCategory kind) {
  const int32_t n = N(kind);
  return In(n, 18, 21) || In(n, 39, 50);
}

bool PaymentCategoryControl::PaymentCard::IsCardPackPremium(PaymentCategory kind) {
  const int32_t n = N(kind);
  return n == 1 || In(n, 29, 31);
}

bool PaymentCategoryControl::PaymentCard::IsPaymentTypePremiumCardPack(PaymentCategory kind) {
  // 38 sits just below the range 39 to 50, so without this test it would be in no group.
  return IsCardPackPremium(kind) || IsCardPackYear(kind) || N(kind) == 38;
}

bool PaymentCategoryControl::PaymentCard::IsPaymentTypeCardPack(PaymentCategory kind) {
  switch (N(kind)) {
    case 0: case 2: case 8: case 15: case 17: case 54: case 55: case 62: case 63:
      return true;
    default:
      // 45 has no case above and is true through the range 39 to 50; 22 matches nothing and is
      // false.
      return IsPaymentTypePremiumCardPack(kind);
  }
}

PaymentCategoryControl::PaymentCash::TYPE ProvidableItemControl::ProvidableCash::GetProvidableCashType(
    ProvidableItem_Cash code) {
  using T = PaymentCategoryControl::PaymentCash::TYPE;
  switch (code) {
    case ProvidableItem_Cash::DIAMOND: case ProvidableItem_Cash::FREE_DIAMOND: return T::Diamond;
    case ProvidableItem_Cash::RHYTHM_POINT: case ProvidableItem_Cash::FREE_RHYTHM_POINT: return T::RhythmPoint;
    case ProvidableItem_Cash::HEADPHONE: case ProvidableItem_Cash::FREE_HEADPHONE: return T::Headphone;
    case ProvidableItem_Cash::ARENACOIN: case ProvidableItem_Cash::FREE_ARENACOIN: return T::ArenaCoin;
    case ProvidableItem_Cash::MIC: case ProvidableItem_Cash::FREE_MIC: return T::Mic;
    default: return T::NONE;
  }
}

}  // namespace gn
