#pragma once
// The game's arithmetic as it runs on its original runtime: rounding half to
// even, casts that truncate toward zero, and integer sums that wrap instead of
// overflowing (signed overflow is undefined in C++, so wrapping goes through
// unsigned arithmetic).

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace gn::CSharp {

// Math.Round(x): nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double Round(double value);
float Round(float value);

// Math.Round(x, digits) with 0 <= digits <= 15, halves to even; other digit
// counts return the value unchanged.
double Round(double value, int digits);

// Math.Round(x, MidpointRounding.AwayFromZero).
double RoundAwayFromZero(double value);

// Rounds half to even and converts (Mathf.RoundToInt); out of range as CastToInt32.
int32_t RoundToInt(double value);

// (int)x and (long)x: truncation toward zero. NaN and values outside the
// range give the type's minimum, as the original's processor did, instead of
// undefined behaviour.
int32_t CastToInt32(double value);
int64_t CastToInt64(double value);

// An integer value cut to the width of `To` (two's complement wrap-around),
// as an unchecked cast: WrapCast<int16_t>(40000) == -25536.
template <class To, class From>
constexpr To WrapCast(From value) {
  static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
  using U = std::make_unsigned_t<To>;
  return static_cast<To>(static_cast<U>(value));
}

// Sums, differences and products that wrap on overflow.
template <class T>
constexpr T WrapAdd(T a, T b) {
  static_assert(std::is_integral_v<T>);
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
}
template <class T>
constexpr T WrapSub(T a, T b) {
  static_assert(std::is_integral_v<T>);
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) - static_cast<U>(b)));
}
template <class T>
constexpr T WrapMul(T a, T b) {
  static_assert(std::is_integral_v<T>);
  using U = std::make_unsigned_t<T>;
  // Promote to at least unsigned int so that small types do not multiply as int.
  using W = std::conditional_t<(sizeof(U) < sizeof(unsigned)), unsigned, U>;
  return static_cast<T>(static_cast<U>(static_cast<W>(static_cast<U>(a)) * static_cast<W>(static_cast<U>(b))));
}
template <class T>
constexpr T WrapNeg(T a) {
  return WrapSub<T>(T(0), a);
}

}  // namespace gn::CSharp
