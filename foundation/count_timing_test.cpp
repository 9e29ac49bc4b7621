/*
 * Pins the period counter from outside: the answers of successive updates, the stored flag, a
 * start value inside a period, and the two ends of the integer range.
 */
#include "foundation/count_timing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace gn {
namespace {

TEST(CountTiming, EveryCountthUpdateIsATiming) {
  CountTiming timing(3, 0);
  EXPECT_FALSE(timing.IsTiming());
  std::vector<bool> answers;
  for (int i = 0; i < 6; ++i) answers.push_back(timing.UpdateTiming());
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_TRUE(timing.IsTiming());

  timing.Reset();  // counts again from 0; the last answer stays
  EXPECT_EQ(timing.Current, 0);
  EXPECT_TRUE(timing.IsTiming());
  EXPECT_FALSE(timing.UpdateTiming());
  EXPECT_FALSE(timing.UpdateTiming());
  EXPECT_TRUE(timing.UpdateTiming());
}

TEST(CountTiming, EdgesOfTheCounter) {
  CountTiming fromStart(2, 5);
  EXPECT_TRUE(fromStart.UpdateTiming());  // 6
  // The wrapped value meets a divisor of -1, and INT32_MIN % -1 is undefined in C++, so the
  // expected true cannot come from a plain remainder.
  CountTiming wraps(-1, INT32_MAX);
  EXPECT_TRUE(wraps.UpdateTiming());
  EXPECT_EQ(wraps.Current, INT32_MIN);
  CountTiming zero(0, 0);
  EXPECT_THROW(zero.UpdateTiming(), std::domain_error);
}

}  // namespace
}  // namespace gn
