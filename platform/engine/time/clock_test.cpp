/*
 * Steps the manual clock by known amounts and checks the monotonic and wall readings, the refused
 * steps, and that returning to the real clock does not go below the start.
 */
#include "engine/time/clock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Clock, ManualClockMovesOnlyWhenStepped) {
  Clock::UseManual(true);
  int64_t start = Clock::NowMicros();
  EXPECT_EQ(Clock::NowMicros(), start);
  EXPECT_TRUE(Clock::Advance(1500));
  EXPECT_EQ(Clock::NowMicros(), start + 1500);
  EXPECT_FALSE(Clock::Advance(-1));
  Clock::SetManualWallMillis(1'000'000);
  // Two seconds add 2,000 ms to the wall time just set, giving 1,002,000.
  Clock::AdvanceSeconds(2.0);
  EXPECT_EQ(Clock::WallMillis(), 1'002'000);
  Clock::UseManual(false);
  EXPECT_FALSE(Clock::Advance(10));
  EXPECT_GE(Clock::NowMicros(), start);
}

}  // namespace
}  // namespace engine
