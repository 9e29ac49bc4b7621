// The kit object handle: binding keeps what is shown, showing plays the
// animation, and the auto-hide waits for the clip to end.

#include <gtest/gtest.h>

#include <memory>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/sprites/ui_cache.h"

namespace gn {
namespace {

using com::vintrebask::project::krtx::UICache;
using kit_test::KitTest;

class UICacheTest : public KitTest {
 protected:
  // An object with an animation whose default clip moves it for one second.
  engine::GameObject* Animated(const char* name) {
    auto* go = engine::GameObject::Create(name);
    auto* anim = go->AddComponent<engine::Animation>();
    // Only the handle may start the animation, so automatic play is off.
    anim->SetPlayAutomatically(false);
    // The clip added first, "pop", becomes the default one, as the tests expect.
    for (const char* clipName : {"pop", "fade"}) {
      auto clip = std::make_shared<engine::AnimationClip>(clipName, 1.0f);
      clip->AddCurve({"", engine::AnimatedProperty::LocalPositionX, {{0, 0}, {1, 100}}});
      anim->AddClip(clip);
    }
    return go;
  }
};

TEST_F(UICacheTest, BindingKeepsVisibilityAndFindsTheWidget) {
  auto* hidden = engine::GameObject::Create("Hidden");
  hidden->SetActive(false);
  // Binding must not make a hidden object visible.
  UICache fromHidden(hidden);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(fromHidden.gameObject.get(), hidden);
  EXPECT_FALSE(fromHidden.widget);

  // The cast picks the object constructor; a bare nullptr would fit the transform constructor
  // equally well.
  UICache none(static_cast<engine::GameObject*>(nullptr));
  EXPECT_FALSE(none.gameObject || none.transform || none.animation || none.widget);
  EXPECT_EQ(none.defaultAnimState, nullptr);
  EXPECT_FALSE(UICache::IsValid(&none));

  auto* both = engine::GameObject::Create("Both");
  auto* sprite = both->AddComponent<UISprite>();
  both->AddComponent<UITexture>();
  UICache handle(both->transform());
  EXPECT_EQ(handle.widget.get(), sprite);
  // The object does have a texture, but the handle stops looking once it has found a sprite.
  EXPECT_FALSE(handle.texture);

  auto* texOnly = engine::GameObject::Create("TextureOnly");
  auto* texture = texOnly->AddComponent<UITexture>();
  // Binding the same handle again must drop the former object's sprite, and false hides the new
  // object.
  handle.Rebuild(texOnly, false);
  EXPECT_FALSE(handle.sprite);
  EXPECT_EQ(handle.widget.get(), texture);
  EXPECT_FALSE(texOnly->activeSelf());
}

TEST_F(UICacheTest, ShowingPlaysTheAnimationAndAutoHideWaitsForItsEnd) {
  auto* go = Animated("Effect");
  go->SetActive(false);
  UICache h(go);
  ASSERT_TRUE(h.animation);
  ASSERT_NE(h.defaultAnimState, nullptr);
  EXPECT_EQ(h.defaultAnimState->name(), "pop");
  EXPECT_FALSE(h.AnimationAutoHide()) << "an inactive object is left alone";

  h.AnimationPlayAndShow(true, true);
  EXPECT_TRUE(go->activeSelf());
  RunFrames(30);  // half a second at 60 frames a second
  const float halfway = h.defaultAnimState->time();
  // About 0.5 is expected; the lower bound leaves slack for the frame in which playing begins.
  EXPECT_GT(halfway, 0.3f);
  h.AnimationPlayAndShow(true, false);
  EXPECT_EQ(h.defaultAnimState->time(), halfway) << "a playing animation is not restarted";
  EXPECT_FALSE(h.AnimationAutoHide());
  h.AnimationPlayAndShow(true, true);
  EXPECT_EQ(h.defaultAnimState->time(), 0) << "rewound";

  // Rewound, the one-second clip needs 60 frames, so 70 carry it past its end.
  RunFrames(70);
  EXPECT_TRUE(h.AnimationAutoHide());
  EXPECT_FALSE(go->activeSelf());

  // The clip can be changed while the object is hidden, and the default state must follow it.
  h.ChangeAnim("fade");
  EXPECT_EQ(h.defaultAnimState->name(), "fade");
  h.AnimationPlayAndShow(false, true);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(UICacheTest, ADelayedDestroyWaitsItsTime) {
  auto* go = engine::GameObject::Create("Doomed");
  UICache h(go);
  UICache::Destroy(&h, 0.5f);
  // Half a second is 30 frames. After 10 the object still lives; after 40 it is gone, and the
  // handle's reference reads as empty.
  RunFrames(10);
  EXPECT_TRUE(UICache::IsValid(&h));
  RunFrames(30);
  EXPECT_FALSE(UICache::IsValid(&h));
}

}  // namespace
}  // namespace gn
