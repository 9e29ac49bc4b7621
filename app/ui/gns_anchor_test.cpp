/*
 * The tests fake a screen size and safe area, wake an anchor and compare its local position with
 * values worked out by hand. The second test adds a button below the anchor and then changes the
 * screen size.
 */
#include "app/ui/gns_anchor.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/controls/ui_button.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"

namespace gn::Vintrebask {
namespace {

using A = GNSAnchor::AnchorPoint;

class GNSAnchorTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Screen::SetSize(2340, 1080); }
  // The screen size and safe area are set through static calls, so they are put back for whatever
  // runs next.
  void TearDown() override { engine::Screen::Reset(); }
  // An anchor set up while its object is off, so that it places the object when it wakes.
  GNSAnchor* Make(A anchor, engine::Vector2 offset) {
    engine::GameObject* go = engine::GameObject::Create("pinned");
    go->SetActive(false);
    // A start away from zero makes the move visible, and the z of 3 shows that placing sets z to
    // 0.
    go->transform()->SetLocalPosition({1, 2, 3});
    auto* a = go->AddComponent<GNSAnchor>();
    a->anchorPosition = anchor;
    a->offset = offset;
    return a;
  }
  engine::ManualEngine engine_;
};

TEST_F(GNSAnchorTest, PinsToScreenPointsWhenItWakes) {
  // This comes to about 1387.67, and half of it is the 693.83 expected at the right edge; the 320
  // in the rows is half of 640.
  const float w = 640.0f * 2340 / 1080 + 1;  // the extent is w x 640
  struct Row {
    A anchor;
    engine::Vector2 offset;
    float safe, x, y;
  };
  const Row rows[] = {
      {A::Bottom_Right, {0, 0}, 0, 693.83f, -320}, {A::Center, {10, -20}, 0, 10, -20},
      {A::Top_Left, {0, 0}, 88, -w / 2 + 44, 320}, {A::Top_Right, {0, 0}, 88, w / 2 - 44, 320},
      {A::Left, {0, 5}, 88, -w / 2, 5},            {A::Bottom, {0, 0}, 0, 0, -320},
  };
  for (const Row& row : rows) {
    // Has to come before the object is switched on, because waking is what reads the safe area.
    engine::Screen::SetSafeArea({row.safe, 0, 2340 - row.safe, 1080});
    GNSAnchor* anchor = Make(row.anchor, row.offset);
    anchor->gameObject()->SetActive(true);
    const engine::Vector3 at = anchor->transform()->localPosition();
    EXPECT_NEAR(at.x, row.x, 0.01) << static_cast<int>(row.anchor);
    EXPECT_NEAR(at.y, row.y, 0.01);
    EXPECT_EQ(at.z, 0);
  }
  // Values outside the table keep the position but still take the offset.
  EXPECT_EQ(GNSAnchor::Position(static_cast<A>(42), {1, 1}, 1136, 640, 0, {5, 6, 7}), (engine::Vector3{6, 7, 0}));
}

TEST_F(GNSAnchorTest, MovesAButtonHitRectangleBelowItAndFollowsScreenChanges) {
  GNSAnchor* anchor = Make(A::Bottom_Left, {0, 0});
  engine::GameObject* child = engine::GameObject::Create("button", anchor->transform());
  child->SetActive(false);  // inactive buttons are found too
  auto* code = child->AddComponent<UIButtonCode>();
  // The height of 30 is what separates the rectangle's y from the anchor point in the check below.
  code->rect = {0, 0, 50, 30};
  anchor->gameObject()->SetActive(true);
  const engine::Vector3 at = anchor->transform()->localPosition();
  EXPECT_FLOAT_EQ(code->rect.x, at.x);
  EXPECT_FLOAT_EQ(code->rect.y, at.y - 30) << "its top-left corner sits on the point";

  engine::Screen::SetSize(1136, 640);
  // Called directly, so the test does not depend on who reports a screen change.
  anchor->OnScreenChanged();
  EXPECT_NEAR(anchor->transform()->localPosition().x, -568, 0.01);  // 1136 wide
}

}  // namespace
}  // namespace gn::Vintrebask
