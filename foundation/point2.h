/*
 * Two small value types, one integral and one floating, with component-wise sums, differences and
 * equality, plus hashes that let them key unordered containers. An integer point turns into a
 * floating one implicitly, while the way back is an explicit call because it drops the fractions.
 */
#pragma once
// Integer and floating two-component points.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/csharp_math.h"

namespace gn::Ext {

struct Point2 {
  int32_t x = 0;
  int32_t y = 0;

  // Only declared here: a constexpr object of the struct's own type needs the complete type, so
  // the definition follows the struct.
  static const Point2 Zero;
  static const Point2 One;

  constexpr Point2() = default;
  constexpr Point2(int32_t x, int32_t y) : x(x), y(y) {}

  // Component sums and differences wrap on overflow.
  friend constexpr Point2 operator+(Point2 a, Point2 b) {
    return {CSharp::WrapAdd(a.x, b.x), CSharp::WrapAdd(a.y, b.y)};
  }
  friend constexpr Point2 operator-(Point2 a, Point2 b) {
    return {CSharp::WrapSub(a.x, b.x), CSharp::WrapSub(a.y, b.y)};
  }
  friend constexpr bool operator==(Point2 a, Point2 b) = default;

  // "{x:1, y:2}"
  std::string ToString() const;
};

inline constexpr Point2 Point2::Zero{0, 0};
inline constexpr Point2 Point2::One{1, 1};

struct Point2f {
  float x = 0;
  float y = 0;

  static const Point2f Zero;
  static const Point2f One;

  constexpr Point2f() = default;
  constexpr Point2f(float x, float y) : x(x), y(y) {}
  // A float has 24 significant bits, so large components may be rounded: 16777217 becomes
  // 16777216.
  constexpr Point2f(Point2 p) : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)) {}  // NOLINT: implicit

  friend constexpr Point2f operator+(Point2f a, Point2f b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Point2f operator-(Point2f a, Point2f b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr bool operator==(Point2f a, Point2f b) = default;

  // Each component truncated toward zero.
  static Point2 ToPoint2(Point2f ptf) { return {CSharp::CastToInt32(ptf.x), CSharp::CastToInt32(ptf.y)}; }

  // "{x:1.5, y:2}"
  std::string ToString() const;
};

inline constexpr Point2f Point2f::Zero{0.0f, 0.0f};
inline constexpr Point2f Point2f::One{1.0f, 1.0f};

}  // namespace gn::Ext

template <>
struct std::hash<gn::Ext::Point2> {
  size_t operator()(gn::Ext::Point2 p) const noexcept {
    // x fills the upper 32 bits and y the lower. Casting through uint32_t keeps a negative y from
    // sign-extending over x: (1, -1) packs to 0x00000001FFFFFFFF.
    return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) |
                                 static_cast<uint32_t>(p.y));
  }
};

template <>
struct std::hash<gn::Ext::Point2f> {
  size_t operator()(gn::Ext::Point2f p) const noexcept {
    const size_t hx = std::hash<float>()(p.x);
    // Shifting hx into the sum makes the order of the components matter, which a plain xor of the
    // two hashes would not.
    return hx ^ (std::hash<float>()(p.y) + 0x9e3779b97f4a7c15ull + (hx << 6) + (hx >> 2));
  }
};
