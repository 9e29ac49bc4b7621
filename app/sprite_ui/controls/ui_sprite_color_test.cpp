/*
 * Tests a colour component that sits on one sprite and a group component that sits on a parent
 * object. Each test builds widgets, sets the component's fields and then lets RunFrames run the
 * engine loop, so it is the component's own frame update that reaches the widgets. ForceUpdate is
 * the exception: its effect is checked without a frame in between.
 */
#include "app/sprite_ui/controls/ui_sprite_color.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"

namespace gn {
namespace {

using engine::Color;

using SpriteColorTest = kit_test::KitPanelTest;

TEST_F(SpriteColorTest, TheColourTimesTheForcedAlphaReachesTheWidgetAndOutsideChangesAreTakenOver) {
  UISprite* s = Sprite("S");
  UISprite* extra = Sprite("Extra");
  auto* sc = s->gameObject()->AddComponent<UISpriteColor>();
  sc->AdditionalWidgets.emplace_back(extra);
  sc->Color = {1, 0, 0, 0.8f};
  sc->ForceAlpha = 0.5f;
  RunFrames(1);
  // ForceAlpha multiplies the alpha alone: 0.8 × 0.5 = 0.4. Last records this product, the value
  // that went to the widget.
  EXPECT_EQ(s->color(), Color(1, 0, 0, 0.4f));
  EXPECT_EQ(sc->Last, Color(1, 0, 0, 0.4f));
  EXPECT_EQ(extra->color(), Color(1, 0, 0, 0.4f));
  // Initial keeps the colour as it was before ForceAlpha, hence 0.8 and not 0.4.
  EXPECT_EQ(sc->Initial, Color(1, 0, 0, 0.8f));

  // This writes past the component. The next frame has to adopt blue into Color as it is, without
  // multiplying it by ForceAlpha again.
  s->SetColor(Color::blue());
  RunFrames(1);
  EXPECT_EQ(s->color(), Color::blue());
  EXPECT_EQ(sc->Color, Color::blue());

  // When both change in one frame, Color wins.
  s->SetColor(Color::green());
  sc->Color = Color::white();
  RunFrames(1);
  EXPECT_EQ(s->color(), Color(1, 1, 1, 0.5f));
}

// ForceAlpha is left at its default here, and the expected alphas equal Color.a unscaled.
TEST_F(SpriteColorTest, AlphaOnlyKeepsTheWidgetsOwnColour) {
  UISprite* s = Sprite("S");
  UISprite* extra = Sprite("Extra");
  s->SetColor({0, 1, 0, 1});
  extra->SetColor({0, 0, 1, 1});
  auto* sc = s->gameObject()->AddComponent<UISpriteColor>();
  sc->IsAlphaOnly = true;
  sc->AdditionalWidgets.emplace_back(extra);
  sc->Color = {1, 0, 0, 0.25f};
  RunFrames(1);
  EXPECT_EQ(s->color(), Color(0, 1, 0, 0.25f));
  EXPECT_EQ(extra->color(), Color(0, 0, 1, 0.25f));
  // No frame runs after this call, so the expectations below hold only if ForceUpdate writes to
  // the widget and the additional widgets itself.
  sc->ForceUpdate({1, 1, 1, 0.75f});
  EXPECT_EQ(s->color(), Color(0, 1, 0, 0.75f));
  EXPECT_EQ(extra->color(), Color(0, 0, 1, 0.75f));
}

TEST_F(SpriteColorTest, AHidingGroupOnlyLowersAlphasAndLeavesIgnoredWidgets) {
  engine::GameObject* base = engine::GameObject::Create("Base", panel_->transform());
  UISprite* high = Sprite("High", base->transform());
  UISprite* low = Sprite("Low", base->transform());
  UISprite* ignored = Sprite("Ignored", base->transform());
  UISprite* off = Sprite("Off", base->transform());
  // Switched off before the group is added, so the group can reach it only by gathering inactive
  // children too.
  off->gameObject()->SetActive(false);
  low->SetAlpha(0.2f);
  auto* group = base->AddComponent<UISpriteColorGroup>();
  group->AlphaHideAnim = true;
  group->Ignores.emplace_back(ignored);
  RunFrames(1);
  group->Color.a = 0.3f;
  RunFrames(1);
  // The group's 0.3 acts as a ceiling: 1.0 comes down to 0.3, while 0.2 is already below it and
  // stays.
  EXPECT_FLOAT_EQ(high->alpha(), 0.3f);
  EXPECT_FLOAT_EQ(low->alpha(), 0.2f);
  EXPECT_FLOAT_EQ(ignored->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(off->alpha(), 0.3f);  // inactive widgets are gathered too
  // Raising the group's alpha must not bring a lowered widget back up, so 0.3 stays under 0.9.
  group->Color.a = 0.9f;
  RunFrames(1);
  EXPECT_FLOAT_EQ(high->alpha(), 0.3f);

  // Outside the hiding mode the whole colour is written, not just a lower alpha, yet the Ignores
  // list still applies.
  group->AlphaHideAnim = false;
  group->ForceUpdate(Color::red());
  EXPECT_EQ(low->color(), Color::red());
  EXPECT_EQ(ignored->color(), Color::white());
}

}  // namespace
}  // namespace gn
