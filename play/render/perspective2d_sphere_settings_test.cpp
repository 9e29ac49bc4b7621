/*
 * Checks the angle helpers on values that wrap past 0, then the sectors that Reset derives from
 * them, with and without authored sectors.
 */
#include "play/render/perspective2d_sphere_settings.h"

#include <gtest/gtest.h>

namespace gn {
namespace {

using Sphere = Perspective2dSphereSettings;

TEST(Perspective2dSphereSettingsTest, NormalizeDegree) {
  struct Case {
    float in, out;
  };
  // -360 and 360 take different paths to 0: the first by adding a turn, the second through fmod.
  for (const Case& c : {Case{-30, 330}, Case{725, 5}, Case{-360, 0}, Case{360, 0}, Case{-725, 355}, Case{0, 0}}) {
    EXPECT_FLOAT_EQ(Sphere::NormalizeDegree(c.in), c.out) << c.in;
  }
}

TEST(Perspective2dSphereSettingsTest, LerpDegreeRunsCounterClockwise) {
  struct Case {
    float from, to, t, out;
  };
  // The order of the ends matters: 350 to 10 is a 20 degree arc with its middle at 0, while 10 to
  // 350 is 340 degrees with its middle at 180. Equal ends span 360, so a quarter of the way from 0
  // is 90.
  for (const Case& c : {Case{350, 10, 0.5f, 0}, Case{10, 350, 0.5f, 180}, Case{0, 0, 0.25f, 90},
                        Case{90, 90, 0.5f, 270}, Case{-30, 30, 0.5f, 0}, Case{0, 400, 1, 40}}) {
    EXPECT_NEAR(Sphere::LerpDegree(c.from, c.to, c.t), c.out, 1e-4) << c.from << " " << c.to << " " << c.t;
  }
}

TEST(Perspective2dSphereSettingsTest, ResetDerivesEachSector) {
  Sphere sphere;
  sphere.Center = {10, 20};
  sphere.Radius = 100;
  sphere.Degrees.resize(2);
  sphere.Degrees[0].DegreeStart = 350;
  sphere.Degrees[0].DegreeEnd = 10;
  // DegreeStart stays at its default 0, which makes this the quarter from 0 to 90.
  sphere.Degrees[1].DegreeEnd = 90;
  sphere.Reset();
  ASSERT_EQ(sphere.Count(), 2);
  const auto& wrap = sphere.Degrees[0];
  EXPECT_NEAR(wrap.DegreeCenter, 0, 1e-4);
  EXPECT_FLOAT_EQ(wrap.ThetaStart, 350 * 0.017453292f);  // as authored, not normalised
  EXPECT_NEAR(wrap.PosCenter.x, 110, 1e-3);
  EXPECT_NEAR(wrap.PosCenter.y, 20, 1e-3);
  const auto& quarter = sphere.Degrees[1];
  EXPECT_FLOAT_EQ(quarter.DegreeCenter, 45);
  EXPECT_NEAR(quarter.PosEnd.x, 10, 1e-3);
  EXPECT_NEAR(quarter.PosEnd.y, 120, 1e-3);
  // Halfway is 90 degrees, straight above the centre: 20 + 100 = 120.
  EXPECT_NEAR(sphere.LerpDegreePos(0, 180, 0.5f).y, 120, 1e-3);
}

TEST(Perspective2dSphereSettingsTest, ResetWithoutSectorsCoversTheCircle) {
  Sphere sphere;
  sphere.Radius = 2;
  sphere.Reset();
  ASSERT_EQ(sphere.Count(), 1);
  const auto& all = sphere.Degrees[0];
  EXPECT_EQ(all.DegreeStart, 0);
  EXPECT_FLOAT_EQ(all.DegreeEnd, 359.99f);
  // Exactly 180, not the 179.995 midway between the sector's ends.
  EXPECT_EQ(all.DegreeCenter, 180);
  EXPECT_FLOAT_EQ(all.ThetaEnd, 6.2830105f);
  EXPECT_FLOAT_EQ(all.ThetaCenter, 3.1415927f);
  EXPECT_NEAR(all.PosCenter.x, -2, 1e-5);
  EXPECT_NEAR(all.PosStart.x, 2, 1e-5);
}

}  // namespace
}  // namespace gn
