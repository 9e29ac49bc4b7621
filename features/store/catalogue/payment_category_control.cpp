/*
 * Sorts item kinds into card packs, cards and currencies, and finds the icon or sprite of a
 * currency. The card predicates share two helpers that test the raw number of a kind.
 * GetPaymentCashType is the one map from kind to currency, and the currency predicates and the
 * sprite look-up by kind go through it. An icon request runs from currency and size through the
 * table to a code, then to a download path. No state is kept here, but sprites are found only
 * while a pop-up root exists.
 */
#include "features/store/catalogue/payment_category_control.h"

#include <array>

#include "app/ui/popup.h"
#include "data/extra_resource_control.h"

namespace gn {

namespace {

using Card = PaymentCategoryControl::PaymentCard;
using Cash = PaymentCategoryControl::PaymentCash;
using E = Cash::ExtraResourceCashType;

int32_t V(PaymentCategory c) { return static_cast<int32_t>(c); }
// Two separate inclusive runs, 18 to 21 and 39 to 50. Kinds 22 to 38 between them are not yearly,
// though 29 to 31 are premium and 38 is listed on its own by the callers.
bool IsYear(int32_t v) { return (v >= 18 && v <= 21) || (v >= 39 && v <= 50); }
bool IsPremium(int32_t v) { return v == 1 || v == 29 || v == 30 || v == 31; }

// The icon codes by currency (TYPE order) and size.
constexpr std::array<std::array<E, 5>, 6> kIcons{{
    {E::Diamond_190x201, E::Diamond_80x80, E::Diamond_50x50, E::Diamond_42x37, E::NONE},
    {E::RhythmPoint_190x201, E::RhythmPoint_80x80, E::RhythmPoint_50x50, E::RhythmPoint_42x37, E::NONE},
    {E::NONE, E::Headphone_80x80, E::Headphone_50x50, E::Headphone_42x37, E::NONE},
    {E::VintreCoin_190x201, E::VintreCoin_80x80, E::VintreCoin_50x50, E::VintreCoin_42x37, E::NONE},
    {E::NONE, E::NONE, E::ArenaCoin_50x50, E::NONE, E::ArenaCoin_34x34},
    {E::NONE, E::NONE, E::NONE, E::NONE, E::Mic_34x34},
}};

}  // namespace

bool Card::IsPaymentTypeCardPack(PaymentCategory category) {
  const int32_t v = V(category);
  return v == 0 || v == 2 || v == 8 || v == 15 || v == 17 || v == 38 || v == 54 || v == 55 || v == 62 || v == 63 ||
         IsPremium(v) || IsYear(v);
}
// Builds on the pack test, so a kind added there counts as a card too; 16 and 25 are cards without
// being packs.
bool Card::IsPaymentTypeCard(PaymentCategory category) {
  const int32_t v = V(category);
  return IsPaymentTypeCardPack(category) || v == 16 || v == 25;
}
// Wider than IsCardPackPremium: kind 18 passes here through the yearly range but fails there.
bool Card::IsPaymentTypePremiumCardPack(PaymentCategory category) {
  const int32_t v = V(category);
  return IsPremium(v) || IsYear(v) || v == 38;
}
bool Card::IsCardPackPremium(PaymentCategory category) { return IsPremium(V(category)); }
bool Card::IsCardPackYear(PaymentCategory category) { return IsYear(V(category)); }

Cash::TYPE Cash::GetPaymentCashType(PaymentCategory category) {
  switch (V(category)) {
    case 4: case 9: return TYPE::Diamond;
    case 5: case 10: return TYPE::RhythmPoint;
    case 6: case 11: return TYPE::Headphone;
    case 12: case 13: return TYPE::VintreCoin;
    case 36: case 37: return TYPE::ArenaCoin;
    case 34: case 35: return TYPE::Mic;
    default: return TYPE::NONE;
  }
}
bool Cash::IsPaymentDiamond(PaymentCategory c) { return GetPaymentCashType(c) == TYPE::Diamond; }
bool Cash::IsPaymentRhythmPoint(PaymentCategory c) { return GetPaymentCashType(c) == TYPE::RhythmPoint; }
bool Cash::IsPaymentHeadphone(PaymentCategory c) { return GetPaymentCashType(c) == TYPE::Headphone; }
bool Cash::IsPaymentVintreCoin(PaymentCategory c) { return GetPaymentCashType(c) == TYPE::VintreCoin; }
bool Cash::IsPaymentArenaCoin(PaymentCategory c) { return GetPaymentCashType(c) == TYPE::ArenaCoin; }
bool Cash::IsPaymentMic(PaymentCategory c) { return GetPaymentCashType(c) == TYPE::Mic; }

// A negative value turns into a huge size_t, so the single upper-bound check rejects it as well.
// VintreCoin (3) at SIZE_42x37 (3) reads row 3, column 3 and gives 702; TYPE::NONE is 6, one past
// the last row.
Cash::ExtraResourceCashType Cash::GetExtraResourceCashType(TYPE cashType, Cash_Size_Type size) {
  const auto t = static_cast<size_t>(cashType);
  const auto s = static_cast<size_t>(size);
  if (t >= kIcons.size() || s >= kIcons[0].size()) return E::NONE;
  return kIcons[t][s];
}
E Cash::Get_TYPE_EXTRA_Diamond(Cash_Size_Type size) { return GetExtraResourceCashType(TYPE::Diamond, size); }
E Cash::Get_TYPE_EXTRA_RhythmPoint(Cash_Size_Type size) { return GetExtraResourceCashType(TYPE::RhythmPoint, size); }
E Cash::Get_TYPE_EXTRA_Headphone(Cash_Size_Type size) { return GetExtraResourceCashType(TYPE::Headphone, size); }
E Cash::Get_TYPE_EXTRA_VintreCoin(Cash_Size_Type size) { return GetExtraResourceCashType(TYPE::VintreCoin, size); }
E Cash::Get_TYPE_EXTRA_ArenaCoin(Cash_Size_Type size) { return GetExtraResourceCashType(TYPE::ArenaCoin, size); }
E Cash::Get_TYPE_EXTRA_Mic(Cash_Size_Type size) { return GetExtraResourceCashType(TYPE::Mic, size); }

std::shared_ptr<WWWFile::DownloadPath> Cash::GetCashExtraResourcePath(ExtraResourceCashType code) {
  // Mic_50x50 has the same value as NONE, 601, so it ends here too.
  if (code == E::NONE) return nullptr;
  return ExtraResourceControl::FindPath(static_cast<int16_t>(code));
}
std::shared_ptr<WWWFile::DownloadPath> Cash::GetCashExtraResourcePath(TYPE cashType, Cash_Size_Type size) {
  return GetCashExtraResourcePath(GetExtraResourceCashType(cashType, size));
}

std::shared_ptr<engine::Sprite> Cash::GetSprite(TYPE cashType) {
  PopupRoot* root = PopupRoot::Instance();
  if (root == nullptr) return nullptr;
  auto found = root->cashSprites.find(static_cast<int32_t>(cashType));
  return found == root->cashSprites.end() ? nullptr : found->second;
}
// A kind that is no currency is looked up under TYPE::NONE, key 6.
std::shared_ptr<engine::Sprite> Cash::GetSprite(PaymentCategory category) {
  return GetSprite(GetPaymentCashType(category));
}

}  // namespace gn
