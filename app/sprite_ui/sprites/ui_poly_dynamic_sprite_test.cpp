// Polygon sprites (free corners and their texture points) and dynamic
// sprites (a chosen rectangle of the atlas), with the dynamic sprite's
// animation driver and the follower.

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/sprites/ui_dynamic_sprite.h"
#include "app/sprite_ui/sprites/ui_poly_sprite.h"

namespace gn {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using kit_test::KitTest;

// Compares each component with a small tolerance, since the values come from float division. The
// label tells which case of a table failed.
void ExpectNear(Vector3 got, Vector3 want, const char* label) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << label;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << label;
  EXPECT_NEAR(got.z, want.z, 1e-5f) << label;
}
void ExpectNear(Vector2 got, Vector2 want, const char* label) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << label;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << label;
}

class PolyDynamicTest : public KitTest {
 protected:
  template <class T>
  T* Make(UIAtlas* atlas, const char* spriteName, Vector3 pos, Vector3 scale) {
    // Position and scale are set before the widget is added; the scale is the widget's size in
    // these tests.
    auto* go = engine::GameObject::Create("Widget", panel_->transform());
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    T* w = go->AddComponent<T>();
    w->SetAtlas(atlas);
    w->SetSpriteName(spriteName);
    return w;
  }
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
  }
  UIPanel* panel_ = nullptr;
};

// Corners are given around the widget's centre and come out as shares of its size, with x from 0
// to 1 and y from 0 down to -1. In the trapezoid the left-top corner (-30, 20) at size 100 by 40
// gives x = -30 / 100 + 0.5 = 0.2 and y = 20 / 40 - 0.5 = 0. With zero height, y is 0 where a
// division would fail. The 3 is the widget's own z.
TEST_F(PolyDynamicTest, PolygonCornersBecomeUnitSpaceVertices) {
  UIAtlas* atlas = MakeAtlas("poly", 512, 512, {{"beam", Rect(0, 0, 64, 128), {255, 255, 255, 255}}});
  struct Case {
    const char* label;
    Vector3 scale;
    Vector2 lt, lb, rt, rb;
    Vector3 want[4];  // right-top, right-bottom, left-bottom, left-top
  } cases[] = {
      {"trapezoid", {100, 40, 1}, {-30, 20}, {-50, -20}, {30, 20}, {50, -20},
       {{0.8f, 0, 3}, {1, -1, 3}, {0, -1, 3}, {0.2f, 0, 3}}},
      {"zero height", {100, 0, 1}, {-50, 0}, {-50, -10}, {50, 0}, {50, -10},
       {{1, 0, 3}, {1, 0, 3}, {0, 0, 3}, {0, 0, 3}}},
  };
  for (const Case& c : cases) {
    auto* poly = Make<UIPolySprite>(atlas, "beam", {10, 5, 3}, c.scale);
    poly->LT = c.lt;
    poly->LB = c.lb;
    poly->RT = c.rt;
    poly->RB = c.rb;
    poly->UpdateVertices();
    for (int i = 0; i < 4; ++i) ExpectNear(poly->pos[static_cast<size_t>(i)], c.want[i], c.label);
  }
  auto* rect = Make<UIPolySprite>(atlas, "beam", {10, 5, 3}, {100, 40, 1});
  // Sets the corners to the widget's full rectangle, so the result is the plain unit quad.
  rect->SetRect();
  rect->UpdateVertices();
  const Vector3 unit[4] = {{1, 0, 3}, {1, -1, 3}, {0, -1, 3}, {0, 0, 3}};
  for (int i = 0; i < 4; ++i) ExpectNear(rect->pos[static_cast<size_t>(i)], unit[i], "rectangle");
  rect->RT = {30, 20};
  // The corner is added to the widget's position: (10 + 30, 5 + 20).
  ExpectNear(rect->CurRightTopPos(), {40, 25}, "right-top position");
}

TEST_F(PolyDynamicTest, PolygonTexturePointsComeFromTheOuterRectangle) {
  UIAtlas* atlas = MakeAtlas("poly", 512, 512, {{"beam", Rect(0, 0, 64, 128), {255, 255, 255, 255}}});
  auto* poly = Make<UIPolySprite>(atlas, "beam", {0, 0, 0}, {64, 128, 1});
  // The qualified name runs the base class's version, which prepares the outer rectangle that
  // SetUV then reads.
  poly->UISprite::UpdateUVs(true);
  poly->SetUV();
  poly->UpdateUVs();
  // In the order right-top, right-bottom, left-bottom, left-top. The sprite covers 64 / 512 =
  // 0.125 of the width and 128 / 512 = 0.25 of the height; it starts at the atlas's top, so v runs
  // from 1 down to 0.75.
  const Vector2 want[4] = {{0.125f, 1}, {0.125f, 0.75f}, {0, 0.75f}, {0, 1}};
  for (int i = 0; i < 4; ++i) ExpectNear(poly->uvs[static_cast<size_t>(i)], want[i], "uv");
  // Drawn: the panel fills the computed quad.
  RunFrames(2);
  // Stops the test on a wrong count, as the next line indexes the list.
  ASSERT_EQ(poly->geometry().uvs.size(), 4);
  ExpectNear(poly->geometry().uvs[1], {0.125f, 0.75f}, "filled uv");
}

TEST_F(PolyDynamicTest, OffsetRectAndUVDescribeTheSamePart) {
  UIAtlas* atlas = MakeAtlas("dyn", 256, 128, {{"fill", Rect(0, 0, 128, 64), {255, 255, 255, 255}}});
  auto* dyn = Make<UIDynamicSprite>(atlas, "fill", {0, 0, 0}, {64, 32, 1});
  dyn->SetIsAdvanced(true);
  // Clears the mark left by building the widget, so the check below sees only what SetOffsetRect
  // does.
  dyn->SetIsChanged(false);
  dyn->SetOffsetRect(Rect(0, 0, 64, 32));
  // The offset rectangle counts pixels from the top, the UV counts shares from the bottom: y = 1 -
  // 32 / 128 = 0.75, and 64 / 256 = 0.25 for the width.
  EXPECT_EQ(dyn->UV(), Rect(0, 0.75f, 0.25f, 0.25f));
  EXPECT_TRUE(dyn->isChanged());
  dyn->SetIsChanged(false);
  dyn->SetOffsetRect(Rect(0, 0, 64, 32));
  EXPECT_FALSE(dyn->isChanged()) << "the same rectangle marks nothing";
  dyn->SetUV(Rect(0.5f, 0.5f, 0.25f, 0.5f));
  // The way back: x = 0.5 * 256 = 128, height = 0.5 * 128 = 64, and the part reaches the top of
  // the atlas, so y is 0.
  EXPECT_EQ(dyn->OffsetRect(), Rect(128, 0, 64, 64));
  dyn->SetPadding(Rect::MinMaxRect(-2, 0, 2, 0));
  // Padding widens only the drawn rectangle, by 2 on the left and 2 on the right: x 126, width 68.
  EXPECT_EQ(dyn->RenderingRect(), Rect(126, 0, 68, 64));
}

// At the next frame a plain sprite goes back to the full rectangle of its atlas entry, while an
// advanced one keeps what was set.
TEST_F(PolyDynamicTest, OnlyAnAdvancedSpriteKeepsItsCut) {
  UIAtlas* atlas = MakeAtlas("dyn", 256, 128, {{"fill", Rect(0, 0, 128, 64), {255, 255, 255, 255}}});
  for (bool advanced : {false, true}) {
    auto* dyn = Make<UIDynamicSprite>(atlas, "fill", {0, 0, 0}, {64, 32, 1});
    RunFrames(1);
    dyn->SetIsAdvanced(advanced);
    dyn->SetOffsetRect(Rect(0, 0, 32, 64));
    RunFrames(1);
    EXPECT_EQ(dyn->OffsetRect(), advanced ? Rect(0, 0, 32, 64) : Rect(0, 0, 128, 64)) << advanced;
  }
  auto* dyn = Make<UIDynamicSprite>(atlas, "fill", {0, 0, 0}, {64, 32, 1});
  dyn->SetIsAdvanced(true);
  dyn->SetOffsetRect(Rect(4, 4, 8, 8));
  dyn->SetPadding(Rect(1, 1, 1, 1));
  // Drops the cut even from an advanced sprite, and clears the padding with it.
  dyn->ResetUV_All();
  EXPECT_EQ(dyn->OffsetRect(), Rect(0, 0, 128, 64));
  EXPECT_EQ(dyn->Padding(), Rect());
}

// An odd width around a centre needs a half-pixel position for whole-pixel edges: 10.5 - 16.5 = -6
// and 10.5 + 16.5 = 27. With a left pivot the position is the edge itself, so 10.3 snaps to 10.
// The even height leaves y at 4.
TEST_F(PolyDynamicTest, PixelPerfectSnapsOddWidthsByPivotColumn) {
  UIAtlas* atlas = MakeAtlas("dyn", 256, 128, {{"fill", Rect(0, 0, 128, 64), {255, 255, 255, 255}}});
  struct Case {
    UIWidget::Pivot pivot;
    float x;
  } cases[] = {{UIWidget::Pivot::Center, 10.5f}, {UIWidget::Pivot::Left, 10}};
  for (const Case& c : cases) {
    // The scale starts at 1 by 1, so the size checked below can only come from the offset
    // rectangle.
    auto* dyn = Make<UIDynamicSprite>(atlas, "fill", {10.3f, 4, 0}, {1, 1, 1});
    dyn->SetIsAdvanced(true);
    dyn->SetPivot(c.pivot);
    dyn->SetOffsetRect(Rect(0, 0, 33, 20));  // W = 33, odd; H = 20, even
    dyn->MakePixelPerfect();
    EXPECT_EQ(dyn->transform()->localScale(), Vector3(33, 20, 1));
    EXPECT_FLOAT_EQ(dyn->transform()->localPosition().x, c.x);
    EXPECT_FLOAT_EQ(dyn->transform()->localPosition().y, 4);
  }
}

TEST_F(PolyDynamicTest, TheAnimationDriverAndTheFollower) {
  UIAtlas* atlas = MakeAtlas("dyn", 256, 128, {{"fill", Rect(0, 0, 128, 64), {255, 255, 255, 255}}});
  auto* dyn = Make<UIDynamicSprite>(atlas, "fill", {0, 0, 0}, {64, 32, 1});
  dyn->SetIsAdvanced(true);
  auto* anim = dyn->gameObject()->AddComponent<UIDynamicSpriteUVAnimation>();
  // The driver writes to the sprite during the frame, not when the field is set.
  anim->OffsetRect = Rect(16, 0, 16, 16);
  RunFrames(1);
  EXPECT_EQ(dyn->OffsetRect(), Rect(16, 0, 16, 16));
  // A rectangle already applied is not written again: the sprite's own value stays.
  dyn->SetOffsetRect(Rect(0, 0, 8, 8));
  RunFrames(1);
  EXPECT_EQ(dyn->OffsetRect(), Rect(0, 0, 8, 8));
  // Copies the other way, from the sprite's current rectangle into the driver.
  anim->ResetUV();
  EXPECT_EQ(anim->OffsetRect, Rect(0, 0, 8, 8));

  auto* leader = engine::GameObject::Create("Leader");
  leader->transform()->SetLocalPosition({3, 4, 5});
  // Leader and follower have no parent, so their local positions can be compared directly.
  auto* follower = engine::GameObject::Create("Follower")->AddComponent<UIFollower>();
  follower->target = leader->transform();
  RunFrames(1);
  EXPECT_EQ(follower->transform()->localPosition(), Vector3(3, 4, 5));
}

}  // namespace
}  // namespace gn
