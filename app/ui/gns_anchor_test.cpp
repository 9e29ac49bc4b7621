#include "app/ui/gns_anchor.h"

#include <gtest/gtest.h>

namespace gn::Vintrebask {
namespace {

using A = GNSAnchor::AnchorPoint;

TEST(GNSAnchor, PinsToScreenPoints) {
  const float w = 640.0f * 2340 / 1080 + 1, h = 640;  // a 2340 x 1080 screen
  struct Row {
    A anchor;
    float ox, oy, safe, x, y;
  };
  const Row rows[] = {
      {A::Bottom_Right, 0, 0, 0, 693.83f, -320},
      {A::Center, 10, -20, 0, 10, -20},
      {A::Top_Left, 0, 0, 88, -w / 2 + 44, 320},
      {A::Top_Right, 0, 0, 88, w / 2 - 44, 320},
      {A::Left, 0, 5, 88, -w / 2, 5},
      {A::Bottom, 0, 0, 0, 0, -320},
  };
  for (const Row& row : rows) {
    GNSAnchor anchor;
    anchor.anchorPosition = row.anchor;
    anchor.offsetX = row.ox, anchor.offsetY = row.oy;
    anchor.localPosition = {1, 2, 3};
    anchor.Excute(w, h, row.safe);
    EXPECT_NEAR(anchor.localPosition.x, row.x, 0.01) << static_cast<int>(row.anchor);
    EXPECT_NEAR(anchor.localPosition.y, row.y, 0.01);
    EXPECT_EQ(anchor.localPosition.z, 0);
  }
  // Centre is the same on every screen; an empty extent leaves the object.
  EXPECT_NEAR(GNSAnchor::Position(A::Center, 10, -20, 1136, 853, 0, {}).y, -20, 1e-6);
  EXPECT_EQ(GNSAnchor::Position(A::Right, 10, 10, 0, 0, 0, {1, 2, 3}).z, 3);
}

}  // namespace
}  // namespace gn::Vintrebask
