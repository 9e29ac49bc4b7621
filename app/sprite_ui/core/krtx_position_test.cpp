/*
 * Checks the position mapping on a screen wider than the design area, on a taller one and on one
 * of equal size. The first two tests look at the bezel strips and at touches on the centre and
 * edges; the last runs a table of the fixed conversions. Tests set the screen, call Setup and then
 * compare with a small tolerance, since the results are floats.
 */
#include "app/sprite_ui/core/krtx_position.h"

#include <gtest/gtest.h>

#include "engine/device/screen.h"

namespace gn {
namespace {

using engine::Vector2;

// The mapping and the screen size are static, so both are put back after each test; otherwise one
// test's sizes would leak into the next.
class KRTXPositionTest : public ::testing::Test {
 protected:
  void TearDown() override {
    KRTXPosition::Reset();
    engine::Screen::Reset();
  }
};

TEST_F(KRTXPositionTest, DesignAreaFittedIntoAWideScreen) {
  // The screen size comes first because Setup reads it through Update.
  engine::Screen::SetSize(2340, 1080);
  KRTXPosition::Setup(1136, 640);
  const auto& s = KRTXPosition::state();
  EXPECT_FLOAT_EQ(s.CurrentRate, 640.0f / 1080.0f);
  EXPECT_NEAR(s.CurrentBezelOffsetX, 423, 1e-3f);
  EXPECT_EQ(s.CurrentBezelOffsetY, 0);
  Vector2 centre = KRTXPosition::TouchPosToKRTXLocalPos({1170, 540});
  EXPECT_NEAR(centre.x, 0, 1e-3f);
  EXPECT_NEAR(centre.y, 0, 1e-3f);
  // The screen's left edge lies half the strip beyond the design area: -(568 + 211.5 / 1.6875).
  EXPECT_NEAR(KRTXPosition::TouchPosToKRTXLocalPos({0, 540}).x, -693.33f, 0.01f);
  // The design area's edges lie inside the screen, 211.5 device pixels from its sides.
  EXPECT_NEAR(KRTXPosition::TouchPosToKRTXLocalPos({211.5f, 0}).x, -568, 1e-2f);
  EXPECT_NEAR(KRTXPosition::TouchPosToKRTXLocalPos({2340 - 211.5f, 1080}).x, 568, 1e-2f);
  EXPECT_NEAR(KRTXPosition::TouchPosToKRTXLocalPos({0, 1080}).y, 320, 1e-3f);
}

TEST_F(KRTXPositionTest, TallScreenGetsBezelsAboveAndBelow) {
  engine::Screen::SetSize(1136, 1000);
  KRTXPosition::Setup(1136, 640);
  const auto& s = KRTXPosition::state();
  EXPECT_EQ(s.CurrentBezelOffsetX, 0);
  // The widths are equal, so the scale is 1 and the strip is 1000 - 640. The touch offset becomes
  // 320 + 180 = 500, which puts y = 500 at the centre.
  EXPECT_NEAR(s.CurrentBezelOffsetY, 360, 1e-3f);
  EXPECT_NEAR(KRTXPosition::TouchPosToKRTXLocalPos({568, 500}).y, 0, 1e-3f);
}

TEST_F(KRTXPositionTest, ConversionsBetweenPixelGameLocalAndWorldPositions) {
  engine::Screen::SetSize(1136, 640);
  KRTXPosition::Setup(1136, 640);
  struct Case {
    const char* what;
    // The pointer type picks the two-float overload of each conversion.
    Vector2 (*f)(float, float);
    Vector2 in, out;
  };
  const Case cases[] = {
      {"pixel to local", KRTXPosition::PixelPosToKRTXLocalPos, {0, 0}, {-568, 320}},
      {"game to local", KRTXPosition::GamePosToKRTXLocalPos, {0, 0}, {-568, -320}},
      {"local to pixel", KRTXPosition::KRTXLocalPosToPixelPos, {0, 0}, {568, 320}},
      {"local to game", KRTXPosition::KRTXLocalPosToGamePos, {100, 100}, {668, 420}},
      {"world to local", KRTXPosition::ConvertKRTXWorldPosToLocalPos, {1.775f, 1}, {568, 320}},
      {"local to world", KRTXPosition::ConvertKRTXLocalPosToWorldPos, {568, -320}, {1.775f, -1}},
      {"world to pixel", KRTXPosition::KRTXWorldPosToPixelPos, {-1.775f, 1}, {0, 0}},
      {"world to game", KRTXPosition::KRTXWorldPosToGamePos, {-1.775f, -1}, {0, 0}},
  };
  for (const Case& c : cases) {
    Vector2 r = c.f(c.in.x, c.in.y);
    EXPECT_NEAR(r.x, c.out.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.y, c.out.y, 1e-3f) << c.what;
  }
}

}  // namespace
}  // namespace gn
