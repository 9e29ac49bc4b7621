#include "app/ui/disable_toggle.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace gn::Ext::Quarn3D::UI {
namespace {

// A toggle with an image, and a disable toggle over it (with or without an
// off-state object), bound while switched off so it wakes with its parts.
struct Fixture {
  explicit Fixture(bool withObject) {
    root = engine::GameObject::Create("toggle");
    root->SetActive(false);
    auto* image = root->AddComponent<engine::Image>();
    toggle = root->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(image);
    look = root->AddComponent<DisableToggle>();
    look->toggle = toggle;
    if (withObject) look->disabledObj = engine::GameObject::Create("off", root->transform());
    root->SetActive(true);
  }
  engine::GameObject* root;
  engine::Toggle* toggle;
  DisableToggle* look;
};

TEST(DisableToggleTest, TheOffLookFollowsTheToggle) {
  engine::ManualEngine engine;
  Fixture withObject(true);
  EXPECT_TRUE(withObject.look->isObj);
  withObject.toggle->SetIsOn(true);
  EXPECT_FALSE(withObject.look->disabledObj->activeSelf());
  withObject.toggle->SetIsOn(false);
  EXPECT_TRUE(withObject.look->disabledObj->activeSelf());
  EXPECT_EQ(withObject.toggle->targetGraphic()->color(), engine::Color::white()) << "no colour with an object";

  Fixture withColour(false);
  engine::Graphic* image = withColour.toggle->targetGraphic();
  withColour.look->SetIsOn(true);
  EXPECT_TRUE(withColour.look->isOn());
  EXPECT_EQ(image->color(), engine::Color::white());
  withColour.toggle->SetIsOn(false);
  EXPECT_EQ(image->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  // Setting the current state still applies the look once.
  image->SetColor(engine::Color::red());
  withColour.look->SetIsOn(false);
  EXPECT_EQ(image->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
