/*
 * Checks the fan's geometry against fractions of its half width, worked out by hand for both
 * spacing modes. Fan builds and resets a fan, and ExpectXs compares a row of points with the
 * expected fractions. Other tests change the authored values of a fan that is already built and
 * call Reset again, which shows what is replaced and what stays.
 */
#include "play/render/perspective2d_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gn {
namespace {

constexpr float kTop = 500, kBottom = -200, kDegree = 60;

// Reset runs last, after every authored value is set, so the fan comes back ready to sample. An
// Acceleration of 2 makes ToAcceleration a plain square.
Perspective2dSettings Fan(int32_t count, bool divide) {
  Perspective2dSettings fan;
  fan.Top = kTop;
  fan.Bottom = kBottom;
  fan.Degree = kDegree;
  fan.Count = count;
  fan.IsDivide = divide;
  fan.Acceleration = 2;
  fan.Reset();
  return fan;
}

// Computed apart from the class, as the same w that Reset uses: 700 / tan 60°, about 404.
float HalfWidth() { return (kTop - kBottom) / std::tan(kDegree * 0.017453292f); }

void ExpectXs(const std::vector<engine::Vector2>& points, const std::vector<float>& fractionsOfW) {
  // The loop indexes both vectors by the size of the first, so a size mismatch has to end the
  // helper here.
  ASSERT_EQ(points.size(), fractionsOfW.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].x, fractionsOfW[i] * HalfWidth(), 1e-3) << "point " << i;
    EXPECT_EQ(points[i].y, kBottom) << "point " << i;
  }
}

TEST(Perspective2dSettingsTest, FourteenLineFanIsEvenInBothModes) {
  std::vector<float> lines, centres;
  // Odd fourteenths from -13/14 to 13/14, a step of w/7. The midpoints between them are whole
  // sevenths, from -6/7 to 6/7.
  for (int i = -13; i <= 13; i += 2) lines.push_back(i / 14.0f);
  for (int i = -6; i <= 6; ++i) centres.push_back(i / 7.0f);
  // With an even count there is no middle line to upset the spacing, so both modes must give the
  // same points.
  for (bool divide : {false, true}) {
    SCOPED_TRACE(divide ? "divide" : "split");
    const auto fan = Fan(14, divide);
    EXPECT_TRUE(fan.IsEnabled());
    EXPECT_EQ(fan.CenCount, 13);
    ExpectXs(fan.BottomPos, lines);
    ExpectXs(fan.BottomCenPos, centres);
    EXPECT_EQ(fan.TopPos, (engine::Vector2{0, kTop}));
    ASSERT_EQ(fan.TopToBottomCen.size(), 13u);
    ASSERT_EQ(fan.BottomCenToTop.size(), 13u);
    ASSERT_EQ(fan.TopToBottom.size(), 14u);
  }
}

TEST(Perspective2dSettingsTest, OddCountsDifferBetweenModes) {
  // Divide mode interpolates between the ends ±5/6, so every gap is 5/12.
  ExpectXs(Fan(5, true).BottomPos, {-5 / 6.0f, -5 / 12.0f, 0, 5 / 12.0f, 5 / 6.0f});
  // Split mode spaces each half by 1/2 and puts the fifth line at 0, which leaves gaps of 1/3
  // beside it.
  ExpectXs(Fan(5, false).BottomPos, {-5 / 6.0f, -1 / 3.0f, 0, 1 / 3.0f, 5 / 6.0f});
  ExpectXs(Fan(2, false).BottomPos, {-0.5f, 0.5f});
}

TEST(Perspective2dSettingsTest, SingleLineHasNoLanes) {
  // Starting from 14 lines shows that Reset removes the 13 lanes left from the earlier call.
  auto fan = Fan(14, false);
  fan.Count = 1;
  fan.Reset();
  ExpectXs(fan.BottomPos, {0});
  EXPECT_EQ(fan.CenCount, 0);
  EXPECT_TRUE(fan.BottomCenPos.empty());
  EXPECT_TRUE(fan.TopToBottomCen.empty());
  EXPECT_TRUE(fan.BottomCenToTop.empty());
}

TEST(Perspective2dSettingsTest, RefusedFansLoseTheirLinesButKeepTheirLanes) {
  struct Case {
    float bottom;
    int32_t count;
    float degree;
  };
  for (const Case& c : {Case{0, 14, 60}, Case{kBottom, 0, 60}, Case{kBottom, 14, 0}, Case{kBottom, 14, 90},
                        Case{kBottom, 14, -10}, Case{kBottom, 14, 120}}) {
    SCOPED_TRACE(testing::Message() << c.bottom << " " << c.count << " " << c.degree);
    // The fan is valid first, so there are 13 lanes to keep when the second Reset refuses the new
    // values.
    auto fan = Fan(14, false);
    fan.Bottom = c.bottom;
    fan.Count = c.count;
    fan.Degree = c.degree;
    fan.Reset();
    EXPECT_FALSE(fan.IsEnabled());
    EXPECT_TRUE(fan.TopToBottom.empty());
    EXPECT_TRUE(fan.BottomToTop.empty());
    EXPECT_EQ(fan.CenCount, 13);
    EXPECT_EQ(fan.BottomCenPos.size(), 13u);
  }
}

// Top - Bottom is -700, so w is negative and the order flips: the first of 4 points is at -3w/4,
// about +303.
TEST(Perspective2dSettingsTest, TopBelowBottomMirrorsThePoints) {
  Perspective2dSettings fan;
  fan.Top = -200;
  fan.Bottom = 500;
  fan.Degree = kDegree;
  fan.Count = 4;
  fan.Reset();
  EXPECT_GT(fan.BottomPos.front().x, 0);
  EXPECT_LT(fan.BottomPos.back().x, 0);
}

TEST(Perspective2dSettingsTest, SamplersRunUnclampedAlongTheLines) {
  const auto fan = Fan(14, false);
  // The first, middle and last of the 13 lanes.
  for (int lane : {0, 6, 12}) {
    EXPECT_EQ(fan.SampleTopToBottomCen(lane, 0), fan.TopPos);
    EXPECT_EQ(fan.SampleTopToBottomCen(lane, 1), fan.BottomCenPos[lane]);
    const auto past = fan.SampleTopToBottomCen(lane, 1.5f);
    EXPECT_FLOAT_EQ(past.y, kTop + (kBottom - kTop) * 1.5f);
    EXPECT_NEAR(past.x, fan.BottomCenPos[lane].x * 1.5f, 1e-3);
    EXPECT_EQ(fan.SampleBottomCenToTop(lane, 1), fan.TopPos);
    EXPECT_EQ(fan.SampleBottomCenToTop(lane, 0), fan.BottomCenPos[lane]);
  }
  EXPECT_EQ(fan.SampleTopToBottom(13, 1), fan.BottomPos[13]);
  EXPECT_EQ(fan.SampleBottomToTop(0, 1), fan.TopPos);
  // One whole length above the top: 500 + 700 = 1200.
  EXPECT_FLOAT_EQ(fan.SampleTopToBottom(0, -1).y, kTop - (kBottom - kTop));
  EXPECT_FLOAT_EQ(fan.ToAcceleration(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(fan.ToAcceleration(1.5f), 2.25f);
}

}  // namespace
}  // namespace gn
