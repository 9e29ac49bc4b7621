/*
 * Checks the kind groups and the currency lookup against tables written out here, not derived from
 * the code under test. The group test compares each check with membership in a set, so a number
 * wrongly let in fails just like one left out.
 */
#include "features/reward/payment_category_control.h"

#include <gtest/gtest.h>

#include <set>

namespace gn {
namespace {

using Card = PaymentCategoryControl::PaymentCard;
using Cash = PaymentCategoryControl::PaymentCash::TYPE;

// Both ends of a span are included, so {17, 21} adds five numbers and {8, 8} adds one.
std::set<int32_t> Range(std::initializer_list<std::pair<int32_t, int32_t>> spans) {
  std::set<int32_t> out;
  for (auto [lo, hi] : spans)
    for (int32_t n = lo; n <= hi; ++n) out.insert(n);
  return out;
}

TEST(PaymentCategoryGroups, EveryNumberFrom0To64BelongsToExactlyItsGroups) {
  // Spans here merge neighbouring groups: {17, 21} is the single kind 17 beside the yearly 18 to
  // 21, and {38, 50} is 38 beside 39 to 50.
  const std::set<int32_t> pack = Range({{0, 2}, {8, 8}, {15, 15}, {17, 21}, {29, 31}, {38, 50}, {54, 55}, {62, 63}});
  const std::set<int32_t> premium = Range({{1, 1}, {18, 21}, {29, 31}, {38, 50}});
  const std::set<int32_t> sized = Range({{1, 1}, {29, 31}});
  const std::set<int32_t> yearly = Range({{18, 21}, {39, 50}});
  for (int32_t n = 0; n <= 64; ++n) {
    const auto kind = static_cast<PaymentCategory>(n);
    // Names the number in a failure, since the comparisons below print only true or false.
    SCOPED_TRACE(n);
    EXPECT_EQ(Card::IsPaymentTypeCardPack(kind), pack.count(n) == 1);
    EXPECT_EQ(Card::IsPaymentTypePremiumCardPack(kind), premium.count(n) == 1);
    EXPECT_EQ(Card::IsCardPackPremium(kind), sized.count(n) == 1);
    EXPECT_EQ(Card::IsCardPackYear(kind), yearly.count(n) == 1);
  }
  // A number without a member inside the yearly range counts like 39 and 50.
  EXPECT_TRUE(Card::IsCardPackYear(static_cast<PaymentCategory>(45)));
  // The loop covers these numbers too; listing them keeps the gaps pinned even if the pack set
  // above is edited wrongly.
  for (int32_t n : {22, 23, 24, 56, 57, 58, 59, 60, 61}) EXPECT_FALSE(Card::IsPaymentTypeCardPack(static_cast<PaymentCategory>(n)));
}

TEST(ProvidableCash, MapsEachCodeToItsCurrencyAndEverythingElseToNone) {
  const std::pair<int32_t, Cash> rows[] = {
      {1, Cash::Diamond},    {2, Cash::Diamond},    {3, Cash::RhythmPoint}, {4, Cash::RhythmPoint},
      {5, Cash::Headphone},  {6, Cash::Headphone},  {15, Cash::ArenaCoin},  {16, Cash::ArenaCoin},
      {17, Cash::Mic},       {18, Cash::Mic},       {0, Cash::NONE},        {7, Cash::NONE},
      {14, Cash::NONE},      {19, Cash::NONE},      {100, Cash::NONE},      {4832, Cash::NONE},
      {4833, Cash::NONE},    {-1, Cash::NONE},
  };
  for (auto [code, want] : rows)
    EXPECT_EQ(ProvidableItemControl::ProvidableCash::GetProvidableCashType(static_cast<ProvidableItem_Cash>(code)), want)
        << code;
  // Fills the hole between 7 and 14 in the rows, so 0 to 19 is checked without a gap.
  for (int32_t code = 8; code <= 13; ++code)
    EXPECT_EQ(ProvidableItemControl::ProvidableCash::GetProvidableCashType(static_cast<ProvidableItem_Cash>(code)),
              Cash::NONE);
}

}  // namespace
}  // namespace gn
