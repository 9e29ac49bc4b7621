/*
 * Takes one clock through shifted, set, shifted and wall time, each step starting from the state
 * the last one left.
 */
#include "devserver/server_clock.h"

#include <gtest/gtest.h>

namespace gn::devserver {
namespace {

constexpr int64_t kHour = 3'600'000;

TEST(ServerClock, AShiftRunsOnTheWallClockAndASetOrTheWallEndsIt) {
  ServerClock clock;
  clock.Shift(-2 * kHour);
  // Real time passes between the readings, hence the five-second tolerance in the comparisons.
  const int64_t wall = WallClockMs();
  EXPECT_FALSE(clock.IsSet()) << "a shifted clock keeps running";
  EXPECT_NEAR(static_cast<double>(clock.NowMs()), static_cast<double>(wall - 2 * kHour), 5'000.0);

  clock.Advance(kHour);  // from the shifted time, and then it stands still
  EXPECT_TRUE(clock.IsSet());
  // Two hours back and one forward leave it one hour behind.
  EXPECT_NEAR(static_cast<double>(clock.NowMs()), static_cast<double>(wall - kHour), 5'000.0);

  clock.Shift(kHour);
  EXPECT_FALSE(clock.IsSet()) << "a shift replaces a set time";
  EXPECT_NEAR(static_cast<double>(clock.NowMs()), static_cast<double>(WallClockMs() + kHour), 5'000.0);

  clock.UseWallClock();
  EXPECT_NEAR(static_cast<double>(clock.NowMs()), static_cast<double>(WallClockMs()), 5'000.0);
}

}  // namespace
}  // namespace gn::devserver
