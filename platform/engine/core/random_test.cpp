/*
 * Checks that draws repeat for the same seed or a restarted manual clock, and stay within their
 * ranges. The generator and clock are global, so each test first sets the state it needs.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/time/clock.h"

namespace engine {
namespace {

std::vector<int32_t> Draw(int n) {
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::Range(0, 1000));
  return out;
}

TEST(RandomTest, RunsOnTheManualClockAndSeededRunsRepeat) {
  Clock::UseManual(true);
  const auto first = Draw(8);
  // Switching away and back resets the generator; otherwise the second draw would continue the
  // sequence.
  Clock::UseManual(false);
  Clock::UseManual(true);  // a new run on the manual clock
  EXPECT_EQ(Draw(8), first);
  Random::InitState(42);
  const auto seeded = Draw(8);
  Random::InitState(42);
  EXPECT_EQ(Draw(8), seeded);
  for (int32_t v : seeded) EXPECT_TRUE(v >= 0 && v < 1000) << v;
  EXPECT_EQ(Random::Range(5, 5), 5);
  // The upper end is excluded, which leaves 5.
  EXPECT_EQ(Random::Range(5, 6), 5);
  const float f = Random::Value();
  EXPECT_TRUE(f >= 0 && f < 1) << f;
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
  Clock::UseManual(false);
}

TEST(RandomTest, FloatRangesStayWithinBothEnds) {
  Random::InitState(3);
  // Start inside the range, so real draws must push both outwards.
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    const float v = Random::Range(-1.0f, 1.0f);
    ASSERT_TRUE(v >= -1 && v <= 1) << v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // Spread over the whole range, not a half of it.
  EXPECT_LT(lo, -0.95f);
  EXPECT_GT(hi, 0.95f);
}

}  // namespace
}  // namespace engine
