/*
 * Checks the mapping from cash code to currency with a table of codes and expected types, then
 * with a loop over the numbers the table leaves out.
 */
#include "features/reward/providable_item_control.h"

#include <gtest/gtest.h>


namespace gn {
namespace {

using Cash = PaymentCategoryControl::PaymentCash::TYPE;

TEST(ProvidableCash, MapsEachCodeToItsCurrencyAndEverythingElseToNone) {
  // Raw integers let the table try numbers without an enumerator; the enum's fixed underlying type
  // keeps such a cast well defined.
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
  // 8 to 13, with 7 and 14 above, cover the whole gap between 6 and 15.
  for (int32_t code = 8; code <= 13; ++code)
    EXPECT_EQ(ProvidableItemControl::ProvidableCash::GetProvidableCashType(static_cast<ProvidableItem_Cash>(code)),
              Cash::NONE);
}

}  // namespace
}  // namespace gn
