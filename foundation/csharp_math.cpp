/*
 * Rounds by comparing the distance to the floor with one half, and converts to integers only
 * behind a range check. The digit version scales into the plain Round, and RoundToInt feeds Round
 * into CastToInt32, so a NaN or infinity passes through rounding and ends as the minimum.
 */
#include "foundation/csharp_math.h"

namespace gn::CSharp {

double Round(double value) {
  if (!std::isfinite(value)) return value;
  // The floor lies below negative values too: -2.5 gives -3 with distance 0.5, fmod(-3, 2) is -1,
  // so the result is -2.
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return floor + 1.0;
  if (diff < 0.5) return floor;
  // Exactly half: the even neighbour.
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

float Round(float value) {
  if (!std::isfinite(value)) return value;
  const float floor = std::floor(value);
  const float diff = value - floor;
  if (diff > 0.5f) return floor + 1.0f;
  if (diff < 0.5f) return floor;
  return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

double Round(double value, int digits) {
  if (digits < 0 || digits > 15) return value;
  if (std::fabs(value) >= 1e16) return value;  // no fraction left to round
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double p = kPowers[digits];
  // Halves are judged after scaling: 1.125 * 100 is 112.5, which rounds to 112 and gives 1.12.
  return Round(value * p) / p;
}

double RoundAwayFromZero(double value) {
  if (!std::isfinite(value)) return value;
  return std::round(value);
}

int32_t RoundToInt(double value) { return CastToInt32(Round(value)); }

int32_t CastToInt32(double value) {
  // The open interval (min - 1, max + 1) truncates into range.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int64_t CastToInt64(double value) {
  // 2^63 is exactly representable; every double below it truncates into range.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

}  // namespace gn::CSharp
