#include "engine/render/sprite_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Area and centroid of a mesh's triangles.
struct Coverage {
  float area = 0;
  Vector2 centroid;
};
Coverage Measure(const Mesh& m) {
  Coverage c;
  const auto& v = m.vertices();
  const auto& t = m.triangles();
  float sx = 0, sy = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vector3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])], d = v[static_cast<size_t>(t[i + 2])];
    float area = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    c.area += area;
    sx += area * (a.x + b.x + d.x) / 3;
    sy += area * (a.y + b.y + d.y) / 3;
  }
  if (c.area > 0) c.centroid = {sx / c.area, sy / c.area};
  return c;
}

std::shared_ptr<Sprite> TestSprite() {
  auto tex = std::make_shared<Texture>(20, 20);
  // Rect (10, 0, 10, 20) of a 20 × 20 texture: uv x 0.5..1, y 0..1; border 2 px each side.
  return Sprite::Create(tex, Rect(10, 0, 10, 20), {0.5f, 0.5f}, 100, Vector4(2, 2, 2, 2));
}

TEST(SpriteMeshTest, SlicedSpriteKeepsCornersAndStretchesTheMiddle) {
  auto sprite = TestSprite();
  Mesh m;
  AppendSlicedSprite(m, *sprite, Rect(0, 0, 100, 50), Color32(1, 2, 3, 4));
  ASSERT_EQ(m.vertexCount(), 9 * 4);
  EXPECT_NEAR(Measure(m).area, 100 * 50, 0.01f);
  // The bottom-left corner quad: 2 × 2 local units, uv from the sprite's corner.
  EXPECT_EQ(m.vertices()[2], Vector3(2, 2, 0));
  EXPECT_NEAR(m.uv()[0].x, 0.5f, 1e-6f);
  EXPECT_NEAR(m.uv()[2].x, 0.6f, 1e-6f);
  EXPECT_NEAR(m.uv()[2].y, 0.1f, 1e-6f);
  EXPECT_EQ(m.colors32()[5], Color32(1, 2, 3, 4));

  // Smaller than its borders: they shrink and the middle column vanishes.
  Mesh small;
  AppendSlicedSprite(small, *sprite, Rect(0, 0, 2, 50), Color32(), 1.0f);
  EXPECT_EQ(small.vertexCount(), 6 * 4);
  EXPECT_NEAR(Measure(small).area, 2 * 50, 0.01f);
  // A scale of 3 makes the borders 6 units.
  Mesh scaled;
  AppendSlicedSprite(scaled, *sprite, Rect(0, 0, 100, 50), Color32(), 3.0f);
  EXPECT_EQ(scaled.vertices()[2], Vector3(6, 6, 0));
}

TEST(SpriteMeshTest, FillsCoverTheirShareOfTheRectFromTheirOrigin) {
  auto sprite = TestSprite();
  const Rect square(-10, -10, 20, 20);
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float share;    // of the area
    int sx, sy;     // sign of the centroid (0: on the axis)
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.3f, 0.3f, -1, 0},
      {FillMethod::Horizontal, 1, true, 0.5f, 0.5f, 1, 0},
      {FillMethod::Vertical, 1, true, 0.5f, 0.5f, 0, 1},
      {FillMethod::Radial360, 0, true, 0.25f, 0.25f, -1, -1},   // from six o'clock towards nine
      {FillMethod::Radial360, 0, false, 0.25f, 0.25f, 1, -1},   // towards three
      {FillMethod::Radial360, 2, true, 0.5f, 0.5f, 1, 0},       // from twelve, the right half
      {FillMethod::Radial360, 1, true, 1.0f, 1.0f, 0, 0},
      {FillMethod::Radial180, 0, true, 0.5f, 0.5f, -1, 0},      // pivot bottom-middle, from the left
      {FillMethod::Radial180, 0, false, 1.0f, 1.0f, 0, 0},
      {FillMethod::Radial90, 0, true, 0.5f, 0.5f, -1, 1},       // pivot bottom-left, from the top: upper-left half
      {FillMethod::Radial90, 2, false, 0.5f, 0.5f, -1, 1},      // pivot top-right
      {FillMethod::Radial360, 0, true, 0.0f, 0.0f, 0, 0},
  };
  for (const Case& c : cases) {
    Mesh m;
    AppendFilledSprite(m, *sprite, square, Color32(), FillSettings{c.method, c.origin, c.clockwise, c.amount});
    Coverage cov = Measure(m);
    const int i = static_cast<int>(&c - cases);
    EXPECT_NEAR(cov.area, c.share * 400, 0.5f) << i;
    auto sign = [](float v) { return v > 0.5f ? 1 : (v < -0.5f ? -1 : 0); };
    EXPECT_EQ(sign(cov.centroid.x), c.sx) << i;
    EXPECT_EQ(sign(cov.centroid.y), c.sy) << i;
  }
  // Texture coordinates follow the position inside the sprite's uv rect.
  Mesh m;
  AppendFilledSprite(m, *sprite, square, Color32(), FillSettings{FillMethod::Radial360, 0, true, 1});
  for (size_t i = 0; i < m.uv().size(); ++i) {
    EXPECT_NEAR(m.uv()[i].x, 0.5f + (m.vertices()[i].x + 10) / 20 * 0.5f, 1e-5f);
    EXPECT_NEAR(m.uv()[i].y, (m.vertices()[i].y + 10) / 20, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
