#include "client/model/account_records.h"

#include <gtest/gtest.h>

#include "foundation/time_extension.h"

namespace gn {
namespace {

TEST(MembershipRewardRule, RewardsRemainWhileTotalIsNotBelowCounted) {
  const struct {
    const char* code;
    const char* totalCount;
    bool remaining;
  } cases[] = {
      {"3", "3", true},
      {"4", "3", false},
      {"0", "30", true},
      {" 2 ", "+3", true},
      {"-1", "-1", true},
      {"9223372036854775807", "-9223372036854775808", false},  // the difference would overflow
      {"-9223372036854775808", "9223372036854775807", true},
      {"x", "3", false},
      {"3", "", false},
      {"3.0", "4", false},
      {"+-3", "4", false},
      {"99999999999999999999", "1", false},
  };
  for (const auto& c : cases) {
    MembershipReward reward;
    reward.code = c.code;
    reward.totalCount = c.totalCount;
    EXPECT_EQ(reward.HasRemainingReward(), c.remaining) << '"' << c.code << "\" of \"" << c.totalCount << '"';
  }
}

TEST(ServerDateOrMin, UnsetTimesGiveTheMinimumDate) {
  EXPECT_EQ(ServerDateOrMin(0), DateTime::MinValue);
  EXPECT_EQ(ServerDateOrMin(-1), DateTime::MinValue);
  EXPECT_EQ(ServerDateOrMin(1), DateTime(1970, 1, 1, 9, 0, 0, 1));
  EXPECT_EQ(ServerDateOrMin(1), TimeExtension::UnixBaseTime.AddTicks(kTicksPerMillisecond));
  EXPECT_THROW(ServerDateOrMin(INT64_MAX), TimeRangeError);
}

TEST(PlayerItemDefaults, JumpUpTicketStartsAsAnEmptyCountOfItsKind) {
  const PlayerItem items;
  EXPECT_EQ(items.jumpUpTicket.paymentCategory, PaymentCategory::JUMPUP_TICKET);
  EXPECT_EQ(items.jumpUpTicket.code, 0);
  EXPECT_EQ(items.jumpUpTicket.count, 0);
  EXPECT_TRUE(items.selectCard.empty());
  EXPECT_EQ(MembershipInfo().setTime, DateTime::MinValue);
  const ConsumableItemCount made(PaymentCategory::SELECT_GROUP, 3, 9007199254740993);
  EXPECT_EQ(made.paymentCategory, PaymentCategory::SELECT_GROUP);
  EXPECT_EQ(made.code, 3);
  EXPECT_EQ(made.count, 9007199254740993);
}

}  // namespace
}  // namespace gn
