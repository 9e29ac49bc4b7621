// The item-kind rules: the card table over every kind, the currency map, the
// icon codes and the sprite look-up without a pop-up root.

#include "features/store/catalogue/payment_category_control.h"

#include <gtest/gtest.h>

#include <set>

namespace gn {
namespace {

using Card = PaymentCategoryControl::PaymentCard;
using Cash = PaymentCategoryControl::PaymentCash;

// Holds the five card predicates against hand-written sets, so changing a range or list in the
// predicates without changing the sets fails here.
TEST(PaymentCategoryControlTest, TheCardTableOverEveryKind) {
  // Kinds answering true per predicate; every other kind of 0..64 answers false.
  std::set<int> packs = {0, 1, 2, 8, 15, 17, 18, 19, 20, 21, 29, 30, 31, 38, 54, 55, 62, 63};
  // Kinds 39 to 50 inclusive; with 18 to 21 they make up the sixteen yearly kinds.
  for (int k = 39; k <= 50; ++k) packs.insert(k);
  // Starting from a copy of the packs states the rule that every pack is also a card.
  std::set<int> cards = packs;
  cards.insert(16);
  cards.insert(25);
  std::set<int> years = {18, 19, 20, 21};
  for (int k = 39; k <= 50; ++k) years.insert(k);
  const std::set<int> premium = {1, 29, 30, 31};
  // Four premium kinds, sixteen yearly ones and 38: twenty-one in all.
  std::set<int> premiumPacks = premium;
  premiumPacks.insert(years.begin(), years.end());
  premiumPacks.insert(38);
  for (int k = 0; k <= 64; ++k) {
    // Adds the kind's number to a failure message, since the checks below don't print it.
    SCOPED_TRACE(k);
    const auto kind = static_cast<PaymentCategory>(k);
    EXPECT_EQ(Card::IsPaymentTypeCardPack(kind), packs.count(k) == 1);
    EXPECT_EQ(Card::IsPaymentTypeCard(kind), cards.count(k) == 1);
    EXPECT_EQ(Card::IsPaymentTypePremiumCardPack(kind), premiumPacks.count(k) == 1);
    EXPECT_EQ(Card::IsCardPackPremium(kind), premium.count(k) == 1);
    EXPECT_EQ(Card::IsCardPackYear(kind), years.count(k) == 1);
  }
}

// Walks kinds 0 to 64, so it also proves that a kind outside the list maps to NONE.
TEST(PaymentCategoryControlTest, TheCurrencyOfEveryKind) {
  using T = Cash::TYPE;
  const std::pair<int, T> currencies[] = {{4, T::Diamond},     {9, T::Diamond},    {5, T::RhythmPoint},
                                          {10, T::RhythmPoint}, {6, T::Headphone},  {11, T::Headphone},
                                          {12, T::VintreCoin}, {13, T::VintreCoin}, {36, T::ArenaCoin},
                                          {37, T::ArenaCoin},  {34, T::Mic},       {35, T::Mic}};
  for (int k = 0; k <= 64; ++k) {
    // Stays NONE unless the list names the kind; 9 ends as Diamond, 7 keeps NONE.
    T expected = T::NONE;
    for (const auto& [kind, type] : currencies)
      if (kind == k) expected = type;
    const auto kind = static_cast<PaymentCategory>(k);
    EXPECT_EQ(Cash::GetPaymentCashType(kind), expected) << k;
    EXPECT_EQ(Cash::IsPaymentDiamond(kind), expected == T::Diamond) << k;
    EXPECT_EQ(Cash::IsPaymentMic(kind), expected == T::Mic) << k;
  }
}

// Covers filled cells, empty cells and values outside the icon table.
TEST(PaymentCategoryControlTest, IconCodesWith601ForNone) {
  using S = Cash::Cash_Size_Type;
  using E = Cash::ExtraResourceCashType;
  EXPECT_EQ(Cash::Get_TYPE_EXTRA_Diamond(S::SIZE_190X201), E::Diamond_190x201);
  EXPECT_EQ(static_cast<int>(Cash::Get_TYPE_EXTRA_RhythmPoint(S::SIZE_42x37)), 700);
  // An empty cell: the headphone has no icon at the largest size.
  EXPECT_EQ(Cash::Get_TYPE_EXTRA_Headphone(S::SIZE_190X201), E::NONE);
  EXPECT_EQ(static_cast<int>(Cash::Get_TYPE_EXTRA_Mic(S::SIZE_50x50)), 601);
  EXPECT_EQ(static_cast<int>(Cash::Get_TYPE_EXTRA_ArenaCoin(S::SIZE_34x34)), 602);
  // Size 5 is one past the last column, so the bounds check answers instead of the table.
  EXPECT_EQ(Cash::Get_TYPE_EXTRA_VintreCoin(static_cast<S>(5)), E::NONE);
  // The currency is out of range here while the size is valid.
  EXPECT_EQ(Cash::GetExtraResourceCashType(Cash::TYPE::NONE, S::SIZE_80X80), E::NONE);
  EXPECT_EQ(Cash::GetCashExtraResourcePath(E::NONE), nullptr);
  EXPECT_EQ(Cash::GetSprite(Cash::TYPE::Diamond), nullptr);  // no pop-up root
  EXPECT_EQ(Cash::Max::RHYTHMPOINT, 999999999);
}

}  // namespace
}  // namespace gn
