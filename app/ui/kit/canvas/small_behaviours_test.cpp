#include "app/ui/kit/canvas/small_behaviours.h"

#include <gtest/gtest.h>

#include <vector>

namespace gn::Ext::Quarn3D::UI {
namespace {

TEST(CanvasPadding, TakesTheHorizontalInsetOffBothSides) {
  struct Row {
    CanvasPadding::Rect safe;
    bool landscapeRight;
    float minX, maxX;
  };
  const Row rows[] = {{{100, 0, 1900, 900}, false, 0.05f, 0.95f},
                      {{0, 0, 1900, 900}, true, 0.05f, 0.95f},
                      {{0, 0, 2000, 1000}, false, 0, 1}};
  for (const Row& row : rows) {
    const CanvasPadding::Anchors a = CanvasPadding::Check(row.safe, 2000, 1000, row.landscapeRight);
    EXPECT_FLOAT_EQ(a.minX, row.minX);
    EXPECT_FLOAT_EQ(a.maxX, row.maxX);
    EXPECT_FLOAT_EQ(a.minY, 0);
    EXPECT_FLOAT_EQ(a.maxY, 1);
  }
}

TEST(SpriteAnimation, SelectsAndAppliesChangedIndicesOnly) {
  struct Row {
    bool circular;
    float index;
    int sprite;
  };
  const Row rows[] = {{true, 5.7f, 1}, {true, -1.5f, 3}, {false, 5.7f, 3}, {false, -1.5f, 0}};
  for (const Row& row : rows) {
    std::vector<int> applied;
    SpriteAnimation anim(4, row.circular, [&](int i) { applied.push_back(i); return true; });
    anim.currentIndex = row.index;
    EXPECT_EQ(anim.CurrentSpriteIndex(), row.sprite);
    anim.LateUpdate();
    anim.LateUpdate();
    EXPECT_EQ(applied, std::vector<int>{row.sprite}) << "an unchanged index is not applied again";
  }

  std::vector<int> applied;
  SpriteAnimation anim(4, false, [&](int i) { applied.push_back(i); return i != 2; });
  anim.SetCurrentIndex(1.2f);
  anim.SetCurrentIndex(1.9f);  // same truncated index: no refresh
  anim.SetCurrentIndex(2);     // an entry without a sprite is not retried
  anim.LateUpdate();
  EXPECT_EQ(applied, (std::vector<int>{1, 2}));
  EXPECT_EQ(SpriteAnimation(0, true, {}).CurrentSpriteIndex(), -1);
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
