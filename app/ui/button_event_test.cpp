/*
 * Builds an event button by hand, then checks that Refresh switches both ways between the two
 * looks and that RefreshPrice sets the price text.
 */
#include "app/ui/button_event.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/render/texture.h"

namespace gn {
namespace {

engine::GameObject* Child(const char* name, engine::GameObject* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
  go->AddComponent<engine::RectTransform>();
  return go;
}

TEST(ButtonEventTest, SwitchesBetweenTheNormalAndTheRatingUpLook) {
  engine::ManualEngine engine;
  engine::GameObject* root = engine::GameObject::Create("event");
  auto* view = root->AddComponent<ButtonEvent>();
  engine::GameObject* buttonObject = Child("button", root);
  buttonObject->AddComponent<engine::Button>();
  // The label is expected in Base/Text and the price in Base/Price/Text below the button object;
  // the checks further down read these two texts.
  engine::GameObject* base = Child("Base", buttonObject);
  auto* label = Child("Text", base)->AddComponent<engine::Text>();
  auto* price = Child("Text", Child("Price", base))->AddComponent<engine::Text>();
  view->button.Assign(buttonObject);
  // The empty middle entry checks that Refresh passes over it and still reaches the picture at
  // index 2.
  view->boxs = {Child("box0", root)->AddComponent<engine::Image>(), nullptr,
                Child("box1", root)->AddComponent<engine::Image>()};
  view->sparkle = Child("sparkle", root)->AddComponent<engine::Image>();
  view->effectTop = Child("top", root)->AddComponent<engine::Image>();
  auto* effects = root->AddComponent<Ext::Quarn3D::UI::SpritesComponent>();
  auto texture = std::make_shared<engine::Texture>(32, 16);
  // Two separate 16 x 16 sprites, at x 0 and x 16 of the 32 x 16 texture, so that comparing
  // sprites tells entry 0 from entry 1.
  for (int i = 0; i < 2; ++i) effects->sprites.emplace_back(engine::Sprite::Create(texture, {i * 16.0f, 0, 16, 16}));
  view->effectSprites = effects;
  auto box = engine::Sprite::Create(texture, {0, 0, 8, 8});

  view->Refresh("x2", box, true);
  EXPECT_EQ(label->text(), "x2");
  EXPECT_EQ(view->boxs[0]->sprite(), box);
  EXPECT_EQ(view->boxs[2]->sprite(), box);
  EXPECT_TRUE(view->sparkle->gameObject()->activeSelf());
  EXPECT_EQ(view->effectTop->sprite(), effects->sprites[1].sprite);
  // Going back after the rating-up look shows that the sparkle and the top picture are reset, not
  // just left at their first state.
  view->Refresh("x1", box, false);
  EXPECT_FALSE(view->sparkle->gameObject()->activeSelf());
  EXPECT_EQ(view->effectTop->sprite(), effects->sprites[0].sprite);
  view->RefreshPrice("1,200");
  EXPECT_EQ(price->text(), "1,200");
}

}  // namespace
}  // namespace gn
