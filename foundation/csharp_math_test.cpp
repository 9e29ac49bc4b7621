/*
 * Checks the arithmetic helpers at the values where they differ from plain C++: exact halves,
 * casts at and beyond the integer limits, and sums and products that overflow.
 */
#include "foundation/csharp_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace gn::CSharp {
namespace {

TEST(CSharpMathTest, RoundsHalfToEven) {
  // Zeros compare equal whatever their sign, so the -0.5 row holds although Round forms its zero
  // as -1 + 1.
  const std::vector<std::pair<double, double>> rows = {
      {0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {-0.5, -0.0}, {-1.5, -2.0}, {-2.5, -2.0},
      {2.4999, 2.0}, {2.5001, 3.0}, {1e300, 1e300},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(Round(in), out) << in;
  EXPECT_EQ(Round(2.5f), 2.0f);
  EXPECT_EQ(Round(3.5f), 4.0f);
  EXPECT_DOUBLE_EQ(Round(1.125, 2), 1.12);
  EXPECT_DOUBLE_EQ(Round(1.135, 2), 1.14);
  EXPECT_EQ(RoundAwayFromZero(2.5), 3.0);
  EXPECT_EQ(RoundAwayFromZero(-2.5), -3.0);
  EXPECT_EQ(RoundToInt(4.5), 4);
  EXPECT_EQ(RoundToInt(-5.5), -6);
}

TEST(CSharpMathTest, CastsTruncateAndNeverHitUndefinedBehaviour) {
  EXPECT_EQ(CastToInt32(-1.7), -1);
  EXPECT_EQ(CastToInt32(2.9), 2);
  // Still below 2^31, so the fraction is dropped and the maximum comes out; 3e9 is beyond the
  // bound and gives the minimum.
  EXPECT_EQ(CastToInt32(2147483647.9), 2147483647);
  EXPECT_EQ(CastToInt32(-2147483648.9), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(CastToInt32(3e9), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(CastToInt32(std::numeric_limits<double>::quiet_NaN()), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(CastToInt64(-9.5e18), std::numeric_limits<int64_t>::min());
  // 2^53 + 1 has no double, so the literal itself already becomes 9007199254740992 before the
  // cast.
  EXPECT_EQ(CastToInt64(9007199254740993.0), 9007199254740992);
}

TEST(CSharpMathTest, IntegerArithmeticWraps) {
  EXPECT_EQ(WrapCast<int16_t>(40000), -25536);
  EXPECT_EQ(WrapCast<int32_t>(int64_t(0x1'0000'0005)), 5);
  EXPECT_EQ(WrapCast<uint16_t>(-1), 65535);
  EXPECT_EQ(WrapAdd<int32_t>(std::numeric_limits<int32_t>::max(), 1), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(WrapSub<int32_t>(std::numeric_limits<int32_t>::min(), 1), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(WrapMul<int32_t>(65536, 65536), 0);
  // 90000 - 65536 is 24464, which fits 16 bits.
  EXPECT_EQ(WrapMul<int16_t>(300, 300), WrapCast<int16_t>(90000));
  // The product is 2^64 - 2, whose 64-bit pattern reads as -2.
  EXPECT_EQ(WrapMul<int64_t>(std::numeric_limits<int64_t>::max(), 2), -2);
  EXPECT_EQ(WrapNeg<int32_t>(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace gn::CSharp
