/*
 * Checks clamping, announcements and thumb layout by direct calls, then the path from an injected
 * touch to the scroll value and the end callback. Both tests use a background 200 wide and, for
 * the positions, a thumb of a quarter of that.
 */
#include "app/sprite_ui/core/ui_scroll_bar.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"
#include "engine/input/input.h"

namespace gn {
namespace {

using ScrollBarTest = kit_test::KitPanelTest;

TEST_F(ScrollBarTest, ScrollValueAndSizeAreClampedAndAnnouncedOnlyWhenTheyChange) {
  engine::GameObject* go = engine::GameObject::Create("Bar", panel_->transform());
  UISprite* bgSprite = Sprite("BG", go->transform());
  UIScrollBar* bar = go->AddComponent<UIScrollBar>();
  UISprite* fg = Sprite("FG", go->transform());
  bar->SetBackground(bgSprite);
  bar->SetForeground(fg);
  bgSprite->transform()->SetLocalScale({200, 20, 1});
  int changes = 0;
  bar->onChange = [&](UIScrollBar*) { ++changes; };
  // Clamped to 1, which differs from the initial 0 and is announced once; setting 1 again is not.
  bar->SetScrollValue(1.5f);
  EXPECT_EQ(bar->scrollValue(), 1.0f);
  EXPECT_EQ(changes, 1);
  bar->SetScrollValue(1.0f);
  EXPECT_EQ(changes, 1);

  bar->SetBarSize(0.25f);
  // No frame runs in this test, so the layout has to be forced before the thumb is read.
  bar->ForceUpdate();
  EXPECT_FLOAT_EQ(fg->transform()->localScale().x, 50);
  EXPECT_FLOAT_EQ(fg->transform()->localPosition().x, 75);  // at the far end
  // A full-size thumb has no travel, so it stays centred whatever the value.
  for (float v : {0.0f, 0.3f, 1.0f}) {
    bar->SetBarSize(1);
    bar->SetScrollValue(v);
    bar->ForceUpdate();
    EXPECT_FLOAT_EQ(fg->transform()->localScale().x, 200) << v;
    EXPECT_FLOAT_EQ(fg->transform()->localPosition().x, 0) << v;
  }
}

TEST_F(ScrollBarTest, PressingTheBarsBackgroundCentresTheThumbOnTheTouch) {
  engine::GameObject* go = engine::GameObject::Create("Bar", panel_->transform());
  UIScrollBar* bar = go->AddComponent<UIScrollBar>();
  UISprite* bg = Sprite("BG", go->transform());
  bg->transform()->SetLocalScale({200, 20, 1});
  bg->gameObject()->AddComponent<KitCollider>();
  UISprite* fg = Sprite("FG", go->transform());
  bar->SetBackground(bg);
  bar->SetForeground(fg);
  bar->SetBarSize(0.25f);
  int ends = 0;
  bar->onEnd = [&](UIScrollBar*) { ++ends; };
  // This frame runs Start, which hooks the sprites and sizes the thumb; the touch below is
  // measured against that size.
  RunFrames(1);
  // The thumb (50 wide) has 150 of free travel; a touch 50 right of the
  // centre puts its centre there: (50 + 75) / 150 of the way.
  engine::Input::InjectTouchDown(0, {250, 150});
  RunFrames(1);
  EXPECT_NEAR(bar->scrollValue(), 125.0f / 150, 1e-4f);
  engine::Input::InjectTouchUp(0, {250, 150});
  RunFrames(1);
  // The release is announced once, and by now Update has moved the thumb to the touch.
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(fg->transform()->localPosition().x, 50, 1e-3f);
}

}  // namespace
}  // namespace gn
