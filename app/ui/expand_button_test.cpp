/*
 * Drives ExpandButton through its fields and setters and checks the parts it changes. The first
 * fixture builds the button by hand on a switched-off root: Make() binds the parts, a test adjusts
 * fields, and Enable() then wakes it and runs a frame. Changes of the interactable state are
 * followed by a frame before their look is checked, while the setters for text, layout and types
 * are checked right after the call. The second fixture puts the button on a canvas and sends real
 * touches through the input system.
 */
#include "app/ui/expand_button.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_test_support.h"

namespace gn {
namespace {

using engine::Color;
using engine::Color32;

// A button with body, cover, icon, label, a price tag and one follower, built
// switched off so that its parts are bound before it wakes.
class ExpandButtonTest : public ::testing::Test {
 protected:
  // Needs root to exist already, since the part hangs under its transform. The RectTransform goes
  // on before T so that sizes and anchors can be set on the part.
  template <class T>
  T* Part(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, root->transform());
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<T>();
  }
  // Each call overwrites root and button, so a test that calls it in a loop has to destroy the old
  // root first. Layout, disabled and button type keep their defaults: Both, Normal and Blue.
  ExpandButton* Make(bool interactable = true) {
    root = engine::GameObject::Create("button");
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 60});
    root->SetActive(false);
    auto* body = root->AddComponent<engine::Image>();
    button = root->AddComponent<ExpandButton>();
    button->SetTargetGraphic(body);
    button->SetInteractable(interactable);
    button->basics = Part<engine::Image>("basics");
    button->disabled = Part<engine::Image>("disabled");
    button->icon = Part<engine::Image>("icon");
    button->label = Part<engine::Text>("label");
    button->priceBase = Part<engine::Image>("priceBase");
    button->priceIcon = Part<engine::Image>("priceIcon");
    button->priceLabel = Part<engine::Text>("priceLabel");
    // The empty second entry makes the tests of this fixture run with a follower reference that
    // points to nothing.
    button->followers = {Part<engine::Image>("follower"), nullptr};
    // Differs from both white and the disabled grey, so a restored label can be told from an
    // untouched or a still greyed one.
    button->labelNormalColor = {10, 20, 30, 255};
    button->priceType = ExpandButton::PriceType::Diamond;
    return button;
  }
  void Enable() {
    root->SetActive(true);
    engine_.RunFrames(1);
  }
  // Reads the part's own switch, whatever the state of its parents.
  static bool On(engine::Component* c) { return c->gameObject()->activeSelf(); }

  engine::ManualEngine engine_;
  engine::GameObject* root = nullptr;
  ExpandButton* button = nullptr;
};

TEST_F(ExpandButtonTest, DisabledCoverGreysTheContentOfItsLayout) {
  const Color grey = Color32{119, 119, 119, 255}.ToColor(), normal = Color32{10, 20, 30, 255}.ToColor();
  struct Row {
    ExpandButton::LayoutType layout;
    Color icon, label;
  };
  // The label greys when the layout has text. The icon greys only with Both: under Icon alone it
  // is expected to stay white, and so is the unused label.
  const Row rows[] = {{ExpandButton::LayoutType::Both, grey, grey},
                      {ExpandButton::LayoutType::Text, Color::white(), grey},
                      {ExpandButton::LayoutType::Icon, Color::white(), Color::white()}};
  for (const Row& row : rows) {
    Make();
    button->disabledType = ExpandButton::DisabledType::Cover;
    button->layoutType = row.layout;
    Enable();
    // isEnabled starts out false, so waking an interactable button counts as a change and sets it.
    EXPECT_TRUE(button->isEnabled) << "the first transition applies the enabled look";
    button->SetInteractable(false);
    engine_.RunFrames(1);
    EXPECT_EQ(button->icon->color(), row.icon) << static_cast<int>(row.layout);
    EXPECT_EQ(button->label->color(), row.label);
    EXPECT_FALSE(On(button->basics));
    EXPECT_TRUE(On(button->disabled));
    // The price tag's pictures are dimmed by alpha, but its label is switched off altogether, and
    // comes back on with the button.
    EXPECT_FLOAT_EQ(button->priceBase->color().a, 0.3f);
    EXPECT_FLOAT_EQ(button->priceIcon->color().a, 0.3f);
    EXPECT_FALSE(On(button->priceLabel));
    button->SetInteractable(true);
    engine_.RunFrames(1);
    EXPECT_TRUE(On(button->basics));
    EXPECT_FALSE(On(button->disabled));
    EXPECT_TRUE(On(button->priceLabel));
    // Under Icon the label was white before the change too, so there is no restored colour to look
    // for.
    if (row.layout != ExpandButton::LayoutType::Icon) {
      EXPECT_EQ(button->label->color(), normal);
    }
    engine::Object::DestroyImmediate(root);
  }
}

// Built disabled, the button already matches isEnabled's initial false, so no look is applied and
// alpha stays 1. Only the round trip through true makes the later false a change, and that one
// dims the body to 0.3.
TEST_F(ExpandButtonTest, DisabledNormalDimsBodyAndFollowersAndAStartDisabledButtonKeepsItsLook) {
  Make(false);
  Enable();
  EXPECT_FALSE(button->isEnabled);
  EXPECT_FLOAT_EQ(button->basics->color().a, 1) << "authored look kept until the state changes";
  button->SetInteractable(true);
  engine_.RunFrames(1);
  button->SetInteractable(false);
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(button->basics->color().a, 0.3f);
  EXPECT_FLOAT_EQ(button->followers[0]->color().a, 0.3f);
  // With DisabledType Normal the body stays switched on and is only dimmed; Cover would swap it
  // for the disabled picture.
  EXPECT_TRUE(On(button->basics));
  // The followers fade to the disabled state's colour, in unscaled time.
  engine_.RunFrames(30);
  // The dimming is in color() and the state's colour in tint(), two separate values, so both can
  // be checked on the same follower.
  EXPECT_EQ(button->followers[0]->tint(), button->colors().disabledColor);
}

TEST_F(ExpandButtonTest, LabelTextLaysOutOnlyWhenItChanges) {
  Make();
  button->isAlignment = true;
  button->padding = 10;
  button->icon->rectTransform()->SetSizeDelta({40, 40});
  button->label->rectTransform()->SetSizeDelta({80, 30});
  Enable();
  button->SetText("Buy");
  auto* iconRect = button->icon->rectTransform();
  EXPECT_EQ(iconRect->anchorMin(), (engine::Vector2{0, 0.5f}));
  EXPECT_EQ(button->label->rectTransform()->anchorMin(), (engine::Vector2{1, 0.5f}));
  // Icon, padding and label take 40 + 10 + 80 = 130, half of which is 65, so the icon's x is 40 -
  // 65 = -25.
  EXPECT_FLOAT_EQ(iconRect->anchoredPosition().x, 40 - (40 + 10 + 80) / 2.0f);
  // Zero serves as a marker: another layout pass would move the icon back to -25.
  iconRect->SetAnchoredPosition({0, 0});
  button->SetText("Buy");
  EXPECT_EQ(iconRect->anchoredPosition().x, 0) << "same text: no new layout";
  // Writing the field moves nothing by itself; the new order shows up with the next text that
  // differs.
  button->alignmentType = ExpandButton::AlignmentType::LabelAndIcon;
  button->SetText("Sell");
  EXPECT_EQ(iconRect->anchorMin(), (engine::Vector2{1, 0.5f})) << "the label comes first";
  EXPECT_EQ(button->Text(), "Sell");
}

TEST_F(ExpandButtonTest, LayoutButtonAndPriceTypes) {
  Make();
  auto texture = std::make_shared<engine::Texture>(64, 16);
  auto* sprites = root->AddComponent<Ext::Quarn3D::UI::SpritesComponent>();
  // Seven sprites of 8 by 16 side by side take 56 of the texture's 64 pixels. One set serves both
  // the body and the price icon, so the enum value picks the sprite: Cyan takes index 4 and Ruby
  // index 3.
  for (int i = 0; i < 7; ++i) sprites->sprites.emplace_back(engine::Sprite::Create(texture, {i * 8.0f, 0, 8, 16}));
  button->basicsSprites = sprites;
  button->priceIconSprites = sprites;
  button->selectEffect = Part<engine::Image>("effect")->transform();
  button->priceBaseColor = {255, 0, 0, 255};
  Enable();

  // None hides both parts without being stored, so layoutType is still Both and the two queries
  // keep answering true.
  button->SetLayoutType(ExpandButton::LayoutType::None, false);
  EXPECT_FALSE(On(button->icon));
  EXPECT_FALSE(On(button->label));
  EXPECT_TRUE(button->IsIcon() && button->IsText()) << "the stored layout stays";
  button->SetLayoutType(ExpandButton::LayoutType::Icon, false);
  EXPECT_TRUE(On(button->icon));
  EXPECT_FALSE(On(button->label));
  // Icon is stored, unlike None, so IsText() is now false, Label() gives nullptr and Text() falls
  // back to an empty string.
  EXPECT_EQ(button->Label(), nullptr);
  EXPECT_EQ(button->Text(), "");

  button->SetButtonType(ExpandButton::ButtonType::Cyan, false);
  EXPECT_EQ(button->basics->sprite(), sprites->sprites[4].sprite);
  EXPECT_TRUE(button->selectEffect->gameObject()->activeSelf());
  button->SetButtonType(ExpandButton::ButtonType::Pink, false);
  EXPECT_FALSE(button->selectEffect->gameObject()->activeSelf());

  // Make() set Diamond; the field is cleared directly so that Ruby arrives on a button without a
  // tag.
  button->priceType = ExpandButton::PriceType::None;
  button->SetPriceType(ExpandButton::PriceType::Ruby, false);
  EXPECT_TRUE(On(button->priceBase));
  EXPECT_EQ(button->priceBase->color(), Color::red());
  EXPECT_EQ(button->priceIcon->sprite(), sprites->sprites[3].sprite);
  // The price icon takes the size of its sprite.
  EXPECT_EQ(button->priceIcon->rectTransform()->sizeDelta(), (engine::Vector2{8, 16}));
  button->SetPrice("300");
  // The layout is still Icon, for which PriceLabel() gives nullptr, yet the price can be set and
  // read.
  EXPECT_EQ(button->Price(), "300");

  button->buttonType = ExpandButton::ButtonType::None;
  // The call hides the tag and leaves the stored type at Ruby, so Diamond is not remembered.
  button->SetPriceType(ExpandButton::PriceType::Diamond, false);
  EXPECT_FALSE(On(button->priceBase)) << "a button of type None hides the price tag";
  EXPECT_EQ(button->priceType, ExpandButton::PriceType::Ruby);
}

// On a canvas: a press tints the followers with the pressed colour and a
// release brings the normal one back; with PressedType Cover they keep theirs.
class ExpandButtonTapTest : public engine::ui_test::UiTest {};

TEST_F(ExpandButtonTapTest, PressedFollowersTakeTheStateColour) {
  for (auto pressedType : {ExpandButton::PressedType::Normal, ExpandButton::PressedType::Cover}) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* go = MakeRect(canvas, "button", {0, 0}, {100, 60});
    go->SetActive(false);
    auto* body = go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<ExpandButton>();
    button->SetTargetGraphic(body);
    engine::ColorBlock colors = button->colors();
    // Without a fade the tints reach their target at once, and a few frames are enough to compare
    // them exactly.
    colors.fadeDuration = 0;
    button->SetColors(colors);
    button->SetPressedType(pressedType);
    auto* follower = MakeRect(go, "follower", {0, 0}, {10, 10})->AddComponent<engine::Image>();
    // The follower lies over the touched point, so it is taken out of the raycast and the body
    // receives the touch.
    follower->SetRaycastTarget(false);
    button->followers = {follower};
    go->SetActive(true);
    Frame();
    engine::Input::InjectTouchDown(0, At({0, 0}));
    Frame(2);
    const Color pressed = pressedType == ExpandButton::PressedType::Normal ? colors.pressedColor : Color::white();
    EXPECT_EQ(follower->tint(), pressed) << static_cast<int>(pressedType);
    EXPECT_EQ(body->tint(), colors.pressedColor) << "the body follows the base button";
    engine::Input::InjectTouchUp(0, At({0, 0}));
    Frame(2);
    EXPECT_EQ(follower->tint(), Color::white());
    // Removes this pass's button, which would otherwise lie under the next pass's touch point.
    engine::Object::DestroyImmediate(canvas);
  }
}

}  // namespace
}  // namespace gn
