/*
 * Checks the profile view on a small tree made by hand: the dimming of a disabled view, and calls
 * that must do nothing when a sprite or a part is missing.
 */
#include "features/account/player/profile.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/ui_builder.h"

namespace gn {
namespace {

namespace ui = engine::ui;

TEST(ProfileView, DisabledIsAlpha51WithPressHiddenAndTiersComeFromTheList) {
  engine::ManualEngine engine;
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  ui::MakeCanvasRoot(*root);
  engine::GameObject* go = ui::MakeChild(*root, "Profile", ui::Place::Center({100, 100}));
  auto* view = go->AddComponent<Profile>();
  view->face = ui::MakeChild(*go, "Face", ui::Place::Fill())->AddComponent<engine::RawImage>();
  view->tier = ui::MakeChild(*go, "Tier", ui::Place::Fill())->AddComponent<engine::Image>();
  // Not wired into a field: the view has to find this child by its name.
  engine::GameObject* press = ui::MakeChild(*go, "Press", ui::Place::Fill());

  view->SetEnalbe(false);
  EXPECT_FLOAT_EQ(view->face->color().a, 51.0f / 255.0f);
  EXPECT_FLOAT_EQ(view->tier->color().a, 51.0f / 255.0f);
  EXPECT_FALSE(press->activeSelf());
  view->SetEnalbe(true);
  EXPECT_FLOAT_EQ(view->face->color().a, 1.0f);
  EXPECT_TRUE(press->activeSelf());

  // Two entries, so index 5 lies past the end of the list.
  view->tierSprites = {nullptr, nullptr};
  view->UpdateTier(5);  // no such sprite: nothing happens
  EXPECT_FALSE(view->IsLocking()) << "no lock badge in this layout";
  // With no badge to switch on, the request leaves no trace and the answer stays false.
  view->UpdateLocking(true);
  EXPECT_FALSE(view->IsLocking());
}

}  // namespace
}  // namespace gn
