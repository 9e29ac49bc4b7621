/*
 * Builds small canvas scenes and checks what the UI components leave on rects, images and texts.
 * Each test gets its objects from the fixture's Object helper, sets the component's fields, then
 * steps the engine with RunFrames or calls the component directly. Screen size, orientation and
 * safe area are static state, so the fixture resets them after each test to keep one test's screen
 * out of the next.
 */
#include "app/ui/kit/canvas/small_behaviours.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gn::Ext::Quarn3D::UI {
namespace {

class SmallBehavioursTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Screen::Reset(); }
  // A canvas object, switched off so that its components are bound before they wake.
  static engine::GameObject* Object(const char* name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // The rect transform goes on before other components, because the tests read anchors, sizes
    // and positions through it.
    go->AddComponent<engine::RectTransform>();
    return go;
  }
  // A member, so each test gets its own engine. TearDown runs before it is destroyed.
  engine::ManualEngine engine_;
};

TEST_F(SmallBehavioursTest, CanvasPaddingTakesTheHorizontalInsetOffBothSides) {
  struct Row {
    engine::Rect safe;
    engine::ScreenOrientation orientation;
    float minX, maxX;
  };
  // Row one: the safe area starts at 100 of 2000, so 0.05 comes off the left and the same off the
  // right. Row two: the gap is on the right, 2000 - 1900 = 100, again 0.05 on both sides. Row
  // three has no gap and fills the width.
  const Row rows[] = {{{100, 0, 1900, 1000}, engine::ScreenOrientation::LandscapeLeft, 0.05f, 0.95f},
                      {{0, 0, 1900, 1000}, engine::ScreenOrientation::LandscapeRight, 0.05f, 0.95f},
                      {{0, 0, 2000, 1000}, engine::ScreenOrientation::LandscapeLeft, 0, 1}};
  engine::Screen::SetSize(2000, 1000);
  for (const Row& row : rows) {
    engine::Screen::SetOrientation(row.orientation);
    engine::Screen::SetSafeArea(row.safe);
    auto* padding = Object("area")->AddComponent<CanvasPadding>();
    engine_.RunFrames(1);  // applied at start
    const engine::RectTransform* rt = padding->mRectTransform.get();
    EXPECT_FLOAT_EQ(rt->anchorMin().x, row.minX);
    EXPECT_FLOAT_EQ(rt->anchorMax().x, row.maxX);
    EXPECT_FLOAT_EQ(rt->anchorMin().y, 0);
    EXPECT_FLOAT_EQ(rt->anchorMax().y, 1);
  }
  // A turn of the screen is applied only through the orientation check.
  auto* padding = Object("area")->AddComponent<CanvasPadding>();
  // The orientation is still LandscapeLeft from the last row, so only the left gap counts. It is 0
  // here, and the 100 free on the right shows up only after the turn.
  engine::Screen::SetSafeArea({0, 0, 1900, 1000});
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(padding->mRectTransform->anchorMin().x, 0.0f);
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeRight);
  // Called directly with no frame stepped, so the new anchor can only come from this call.
  padding->OrientationCheck();
  EXPECT_FLOAT_EQ(padding->mRectTransform->anchorMin().x, 0.05f);
}

TEST_F(SmallBehavioursTest, AutoResizerExpandsItsTargetToTheScreenAspect) {
  engine::Screen::SetSize(2000, 1000);
  engine::GameObject* go = Object("bg");
  // Off while it is wired, so that switching it on below happens with the target already set.
  go->SetActive(false);
  auto* resizer = go->AddComponent<AutoResizer>();
  auto* target = Object("picture")->GetComponent<engine::RectTransform>();
  // The target's aspect is 1 and the screen's is 2, so the width has to be doubled and the height
  // kept: scale 2, 1. The z scale is expected to end at 0.
  target->SetSizeDelta({1000, 1000});
  resizer->SetTarget(target);
  go->SetActive(true);
  EXPECT_EQ(target->localScale(), (engine::Vector3{2, 1, 0}));
  resizer->SetTarget(nullptr);
  go->SetActive(false);
  go->SetActive(true);  // no target: nothing
  EXPECT_EQ(target->localScale(), (engine::Vector3{2, 1, 0}));
}

TEST_F(SmallBehavioursTest, CaretStickMovesTheCaretOnceAndHandlesThePlaceholder) {
  engine::GameObject* go = Object("Name");
  go->SetActive(false);
  auto* field = go->AddComponent<engine::InputField>();
  field->SetTextComponent(Object("text", go->transform())->AddComponent<engine::Text>());
  auto* placeholder = Object("hint", go->transform())->AddComponent<engine::Text>();
  field->SetPlaceholder(placeholder);
  auto* stick = go->AddComponent<CaretStick>();
  stick->input = field;
  // Not zero on either axis, so a second shift of the caret would change the position compared
  // below.
  stick->padding = {3, -2};
  go->SetActive(true);

  engine::EventSystem::SetSelectedGameObject(go);
  // The caret is a child named after the field's object, here "Name" plus " Input Caret". It is
  // looked up after the selection, and the position read next is the one after the first move.
  auto* caret = static_cast<engine::RectTransform*>(go->transform()->Find("Name Input Caret"));
  ASSERT_NE(caret, nullptr);
  const engine::Vector2 moved = caret->anchoredPosition();
  EXPECT_FALSE(placeholder->gameObject()->activeSelf());
  engine::EventSystem::SetSelectedGameObject(nullptr);
  EXPECT_TRUE(placeholder->gameObject()->activeSelf());
  engine::EventSystem::SetSelectedGameObject(go);
  EXPECT_FALSE(placeholder->gameObject()->activeSelf()) << "hidden again";
  EXPECT_EQ(caret->anchoredPosition(), moved) << "moved once only";
  field->SetText("typed");
  engine::EventSystem::SetSelectedGameObject(nullptr);
  EXPECT_FALSE(placeholder->gameObject()->activeSelf()) << "typed text keeps it off";
}

TEST_F(SmallBehavioursTest, ColorAnimationPushesChangedColoursToItsFollowers) {
  engine::GameObject* go = Object("glow");
  go->SetActive(false);
  auto* anim = go->AddComponent<ColorAnimation>();
  anim->graphic = go->AddComponent<engine::Image>();
  auto* follower = Object("follower")->AddComponent<engine::Image>();
  // Red, green and blue differ from the graphic's white, which lets the alpha-only check tell a
  // copied alpha from a copied colour.
  follower->SetColor({0.2f, 0.4f, 0.6f, 1});
  // The null entry checks that an empty follower slot is passed over.
  anim->colorFollowers = {follower, nullptr};
  anim->alphaOnly = true;
  auto* clip = go->AddComponent<engine::Animation>();
  clip->AddClip(std::make_shared<engine::AnimationClip>("pulse", 1.0f));
  anim->dependAnimation = clip;
  go->SetActive(true);
  engine_.RunFrames(1);
  // Rebuilding clears the dirty mark, so a mark seen later comes from a colour pushed by the
  // animation.
  follower->UpdateGeometry(1, 100);
  EXPECT_FALSE(follower->verticesDirty());

  // While the depend animation plays, changes go out; the first changed frame
  // after it stopped is skipped.
  clip->Play();
  anim->graphic->SetColor({1, 1, 1, 0.8f});
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(follower->color().a, 0.8f);
  clip->Stop();
  // The follower holds 0.8 from the playing phase. The first frame after the stop leaves it there,
  // and the second passes on 0.5.
  anim->graphic->SetColor({1, 1, 1, 0.5f});
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(follower->color().a, 0.8f);
  engine_.RunFrames(1);
  EXPECT_EQ(follower->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f})) << "alpha only";
  EXPECT_TRUE(follower->verticesDirty());
  follower->UpdateGeometry(1, 100);
  engine_.RunFrames(1);
  EXPECT_FALSE(follower->verticesDirty()) << "an unchanged colour rebuilds nothing";

  anim->alphaOnly = false;
  // Takes effect without a frame. With alphaOnly off, all the channels reach the follower.
  anim->ForceSetColor(engine::Color::red());
  EXPECT_EQ(follower->color(), engine::Color::red());
  EXPECT_EQ(anim->Color(), engine::Color::red());
}

TEST_F(SmallBehavioursTest, SpriteAnimationSelectsAndAppliesChangedIndicesOnly) {
  auto texture = std::make_shared<engine::Texture>(64, 16);
  engine::GameObject* go = Object("frames");
  auto* list = go->AddComponent<SpritesComponent>();
  // The sprites are 16 wide and 8, 10, 12 and 14 high, so the height identifies the sprite when
  // the native size is checked.
  for (int i = 0; i < 4; ++i) list->sprites.emplace_back(engine::Sprite::Create(texture, {i * 16.0f, 0, 16, 8 + i * 2.0f}));
  // The entry stays in the list, so the count used for wrapping and clamping is still 4.
  list->sprites[2].sprite = nullptr;
  auto* anim = go->AddComponent<SpriteAnimation>();
  auto* image = go->AddComponent<engine::Image>();
  anim->target = image;
  anim->sprites = list;
  struct Row {
    bool circular;
    float index;
    int sprite;
  };
  // The fraction is dropped towards zero first: 5.7 gives 5 and -1.5 gives -1. Circular wraps over
  // 4 entries, so 5 becomes 1 and -1 becomes 3. Otherwise the index is clamped, to 3 and to 0.
  const Row rows[] = {{true, 5.7f, 1}, {true, -1.5f, 3}, {false, 5.7f, 3}, {false, -1.5f, 0}};
  for (const Row& row : rows) {
    anim->isCircular = row.circular;
    anim->currentIndex = row.index;
    EXPECT_EQ(anim->CurrentSpriteIndex(), row.sprite) << row.index;
  }

  anim->isCircular = false;
  anim->isAutoNativeSize = true;
  anim->currentIndex = 1.2f;
  engine_.RunFrames(1);
  EXPECT_EQ(image->sprite(), list->sprites[1].sprite);
  EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{16, 10}));
  // Cleared by hand so that a refresh would be noticed: 1.9 still means index 1, and the image has
  // to stay empty.
  image->SetSprite(nullptr);
  anim->SetCurrentIndex(1.9f);  // the index shown: no refresh
  engine_.RunFrames(1);
  EXPECT_EQ(image->sprite(), nullptr);
  anim->SetCurrentIndex(2);  // an entry without a sprite keeps the previous one
  // The index is remembered even though entry 2 has no sprite to apply.
  EXPECT_EQ(anim->prevIndex, 2);
  anim->SetCurrentIndex(3);
  EXPECT_EQ(image->sprite(), list->sprites[3].sprite) << "applied at once";
  anim->sprites = nullptr;
  // Without a list there is no valid index, and -1 says so.
  EXPECT_EQ(anim->CurrentSpriteIndex(), -1);
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
