/*
 * Checks RenderCamera's mappings with views whose pixel results can be worked out by hand, mostly
 * in both directions. Orthographic, partial-viewport and perspective cameras are covered.
 */
#include "engine/render/render_camera.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Compares by component, since the matrix products leave small rounding errors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RenderCameraTest, OrthographicMapsWorldToScreenPixelsFromTheBottomLeft) {
  RenderCamera cam;
  cam.orthographicSize = 5;
  cam.SetPose({0, 0, -10}, Quaternion::identity());
  cam.SetTargetSize(200, 100);
  struct Case {
    Vector3 world, screen;
  };
  // Ten units of height on 100 pixels make 10 pixels per unit, so x = 2.5 lands at 100 + 25 = 125.
  // The camera stands at z = -10, so a point at z = 2 has depth 12.
  const Case cases[] = {
      {{0, 0, 0}, {100, 50, 10}},
      {{10, 5, 0}, {200, 100, 10}},
      {{-10, -5, 2}, {0, 0, 12}},
      {{2.5f, 0, 0}, {125, 50, 10}},
  };
  for (const Case& c : cases) {
    ExpectNear(cam.WorldToScreenPoint(c.world), c.screen);
    ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world);
  }
}

TEST(RenderCameraTest, ViewportRectOffsetsAndScalesTheScreenMapping) {
  RenderCamera cam;
  cam.orthographicSize = 5;
  cam.SetPose({0, 0, -10}, Quaternion::identity());
  cam.rect = Rect(0.5f, 0, 0.5f, 1);  // right half of a 200 × 100 frame: 100 × 100
  cam.SetTargetSize(200, 100);
  EXPECT_EQ(cam.pixelWidth(), 100);
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
  // The scale is still 10 pixels per unit, but the viewport starts at x = 100 and its centre is at
  // 150.
  ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {150, 50, 10});
  ExpectNear(cam.WorldToScreenPoint({5, 5, 0}), {200, 100, 10});
}

TEST(RenderCameraTest, PerspectiveRoundTripsAndShrinksWithDistance) {
  RenderCamera cam;
  cam.orthographic = false;
  cam.fieldOfView = 90;
  cam.SetPose({1, 2, -10}, Quaternion::Euler(0, 20, 0));
  cam.SetTargetSize(300, 200);
  // The turned camera mixes x and z, so a wrong rotation order would show in the round trip.
  for (Vector3 p : {Vector3{1, 2, 5}, Vector3{3, -1, 8}, Vector3{-2, 4, 20}}) {
    Vector3 s = cam.WorldToScreenPoint(p);
    ExpectNear(cam.ScreenToWorldPoint(s), p, 2e-3f);
  }
  RenderCamera straight;
  straight.orthographic = false;
  straight.fieldOfView = 90;
  straight.SetTargetSize(200, 200);
  // With a 90° view, a point one unit up at distance 1 sits on the top edge; at distance 2, halfway.
  ExpectNear(straight.WorldToScreenPoint({0, 1, 1}), {100, 200, 1});
  ExpectNear(straight.WorldToScreenPoint({0, 1, 2}), {100, 150, 2});
}

}  // namespace
}  // namespace engine
