/*
 * Checks arithmetic, equality, hashing and text of both point types, with integer wrap-around and
 * truncation toward zero as the edge cases.
 */
#include "foundation/point2.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace gn::Ext {
namespace {

TEST(Point2Test, ArithmeticEqualityAndText) {
  EXPECT_EQ(Point2(1, 2) + Point2::One, Point2(2, 3));
  EXPECT_EQ(Point2(1, 2) - Point2(3, 5), Point2(-2, -3));
  EXPECT_EQ(Point2(std::numeric_limits<int32_t>::max(), 0) + Point2::One,
            Point2(std::numeric_limits<int32_t>::min(), 1));  // sums wrap
  EXPECT_NE(Point2::Zero, Point2::One);
  EXPECT_EQ(Point2(1, -2).ToString(), "{x:1, y:-2}");
  // The repeated (1, 2) is dropped while the swapped (2, 1) stays, so two remain.
  std::unordered_set<Point2> set = {Point2(1, 2), Point2(2, 1), Point2(1, 2)};
  EXPECT_EQ(set.size(), 2u);
}

TEST(Point2fTest, ConversionTruncationAndText) {
  const Point2f fromInt = Point2(3, -4);
  EXPECT_EQ(fromInt, Point2f(3.0f, -4.0f));
  // Rounding down would give -2 for -1.7, and rounding to nearest would give 3 for 2.9.
  EXPECT_EQ(Point2f::ToPoint2(Point2f(-1.7f, 2.9f)), Point2(-1, 2));
  EXPECT_EQ((Point2f(0.5f, 1) + Point2f::One).ToString(), "{x:1.5, y:2}");
  EXPECT_EQ(Point2f(0.1f, 0).ToString(), "{x:0.1, y:0}");  // single precision text
  std::unordered_set<Point2f> set = {Point2f::Zero, Point2f::One, Point2f::One};
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace gn::Ext
