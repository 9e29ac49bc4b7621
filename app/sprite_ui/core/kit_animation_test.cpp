/*
 * Checks that the default clip plays to its end, runs back to its start, and that a component
 * without a clip is refused.
 */
#include "app/sprite_ui/core/kit_animation.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/sprite_ui/core/kit_test_support.h"

namespace gn {
namespace {

using KitAnimationTest = kit_test::KitPanelTest;

TEST_F(KitAnimationTest, TheDefaultClipPlaysForwardThenBackFromItsEnd) {
  engine::GameObject* go = engine::GameObject::Create("Animated");
  auto clip = std::make_shared<engine::AnimationClip>("move");
  clip->AddCurve({"", engine::AnimatedProperty::LocalPositionX, {{0, 0}, {0.5f, 10}}});
  clip->SetWrapMode(engine::WrapMode::Once);
  auto* anim = go->AddComponent<engine::Animation>();
  anim->AddClip(clip);
  ASSERT_TRUE(KitAnimation::Play(anim, true));
  // The clip lasts 0.5 s, so 45 frames at 60 a second, 0.75 s, run well past its end.
  RunFrames(45);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
  ASSERT_TRUE(KitAnimation::Play(anim, false));
  // Six frames are about 0.1 s of the way back, so x must lie strictly between the ends; a jump to
  // either would fail.
  RunFrames(6);
  const float midway = go->transform()->localPosition().x;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 10);
  RunFrames(45);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);
  EXPECT_FALSE(KitAnimation::Play(engine::GameObject::Create("Bare")->AddComponent<engine::Animation>(), true));
}

}  // namespace
}  // namespace gn
