/*
 * Checks the geometry types against hand-worked results and against each other, comparing computed
 * vectors within 1e-4 because trigonometry rounds.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Math, RotationsAndTrsAgree) {
  Quaternion q = Quaternion::Euler(0, 0, 90);
  ExpectNear(q * Vector3(1, 0, 0), Vector3(0, 1, 0));
  ExpectNear(q.eulerAngles(), Vector3(0, 0, 90));
  // Three different angles expose a wrong rotation order or swapped axes, which a single-axis case
  // would miss.
  ExpectNear(Quaternion::Euler(30, 40, 50).eulerAngles(), Vector3(30, 40, 50));

  Matrix4x4 m = Matrix4x4::TRS({10, 20, 0}, q, {2, 2, 2});
  // (1,0,0) is scaled to (2,0,0), turned to (0,2,0) and moved to (10,22,0).
  ExpectNear(m.MultiplyPoint3x4({1, 0, 0}), Vector3(10, 22, 0));
  ExpectNear(m.inverse().MultiplyPoint3x4({10, 22, 0}), Vector3(1, 0, 0));
  ExpectNear((m * m.inverse()).MultiplyPoint3x4({3, 4, 5}), Vector3(3, 4, 5));
}

TEST(Math, OrthoMapsTheViewToClipSpace) {
  Matrix4x4 o = Matrix4x4::Ortho(0, 100, 0, 50, -1, 1);
  ExpectNear(o.MultiplyPoint({100, 50, 0}), Vector3(1, 1, 0));
  ExpectNear(o.MultiplyPoint({0, 0, 0}), Vector3(-1, -1, 0));
}

TEST(Math, RectAndColour) {
  Rect r = Rect::MinMaxRect(-10, -5, 10, 5);
  EXPECT_EQ(r.width, 20);
  EXPECT_TRUE(r.Contains({0, 0}));
  // x = 10 is the maximum edge, which Contains excludes.
  EXPECT_FALSE(r.Contains({10, 0}));
  EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
  EXPECT_EQ(Color(1, 0.5f, 0, 1).ToColor32(), Color32(255, 128, 0, 255));
}

}  // namespace
}  // namespace engine
