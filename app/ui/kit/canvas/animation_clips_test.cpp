/*
 * Checks clip selection, event forwarding and the state handles against a real animation driven by
 * a manual engine. Where Awake is to find the animation, the object is kept inactive until
 * everything is assigned; elsewhere SetAnimationStates is called by hand. Events are fed in
 * directly first, then raised by a playing clip.
 */
#include "app/ui/kit/canvas/animation_clips.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"

namespace gn::Ext::Quarn3D::UI {
namespace {

TEST(AnimationClipsTest, SelectsClipsByIndexAndForwardsEvents) {
  engine::ManualEngine engine;
  engine::GameObject* go = engine::GameObject::Create("fx");
  // Inactive while it is put together, so Awake runs at SetActive(true) with `_animation` already
  // set and finds the three clips.
  go->SetActive(false);
  auto* anim = go->AddComponent<engine::Animation>();
  for (const char* name : {"a", "b", "c"}) anim->AddClip(std::make_shared<engine::AnimationClip>(name, 1.0f));
  auto* clips = go->AddComponent<AnimationClips>();
  clips->_animation = anim;
  go->SetActive(true);
  EXPECT_EQ(clips->SelectedIndex(), -1);
  ASSERT_EQ(clips->AniClips().size(), 3u);

  clips->SetClip(2);
  EXPECT_EQ(anim->clip()->name(), "c");
  // Out of range for three clips: the index is remembered, but "c" from the call before remains
  // the default clip.
  clips->SetClip(5);
  EXPECT_EQ(clips->SelectedIndex(), 5);
  EXPECT_EQ(anim->clip()->name(), "c");
  EXPECT_TRUE(AnimationClips::IsValid(clips));

  std::vector<int32_t> heard;
  const auto id = clips->AddEventListener([&](int32_t i) { heard.push_back(i); });
  clips->AddEventListener([&](int32_t i) { heard.push_back(i * 10); });
  clips->OnEvent(1);
  clips->RemoveEventListener(id);
  clips->OnEvent(2);
  clips->RemoveAllEvents();
  clips->OnEvent(3);
  // Event 1 reaches both listeners (1 and 10), event 2 only the second (20), and event 3 comes
  // after all were removed.
  EXPECT_EQ(heard, (std::vector<int32_t>{1, 10, 20}));
}

TEST(AnimationClipsTest, ClipEventsNamedOnEventReachTheListeners) {
  engine::ManualEngine engine;
  engine::GameObject* go = engine::GameObject::Create("fx");
  go->SetActive(false);
  auto* anim = go->AddComponent<engine::Animation>();
  auto clip = std::make_shared<engine::AnimationClip>("hit", 0.5f);
  // Two events that differ in function name; only the 7 may come through, the 8 belongs to another
  // function.
  clip->AddEvent({0.1f, "OnEvent", "", 7});
  clip->AddEvent({0.2f, "OnOther", "", 8});
  anim->AddClip(clip);
  // Keeps activation from starting the clip before the listener is added; Play below starts it.
  anim->SetPlayAutomatically(false);
  // The listening component sits on another object than the animation.
  auto* clips = engine::GameObject::Create("clips")->AddComponent<AnimationClips>();
  clips->_animation = anim;
  // Awake ran inside AddComponent, before an animation was assigned, so the arrays and the event
  // hook are set up here.
  clips->SetAnimationStates();
  go->SetActive(true);
  std::vector<int32_t> heard;
  clips->AddEventListener([&](int32_t i) { heard.push_back(i); });
  anim->Play();
  engine.RunFrames(60);
  EXPECT_EQ(heard, (std::vector<int32_t>{7}));

  // Once the component is gone the animation's events reach nobody.
  engine::Object::DestroyImmediate(clips->gameObject());
  anim->Play();
  engine.RunFrames(60);
  // Still the single 7 from the first run.
  EXPECT_EQ(heard.size(), 1u);
}

TEST(AnimationClipsTest, StatesStayReadableAfterManyClipsAreAdded) {
  engine::ManualEngine engine;
  engine::GameObject* go = engine::GameObject::Create("fx");
  auto* anim = go->AddComponent<engine::Animation>();
  anim->SetPlayAutomatically(false);
  for (const char* name : {"a", "b"}) anim->AddClip(std::make_shared<engine::AnimationClip>(name, 1.0f));
  auto* clips = go->AddComponent<AnimationClips>();
  clips->_animation = anim;
  clips->SetAnimationStates();
  ASSERT_EQ(clips->AniStates().size(), 2u);
  // Forty more clips make the animation's own storage grow, which would leave plain pointers to
  // its states at risk of dangling.
  for (int i = 0; i < 40; ++i) anim->AddClip(std::make_shared<engine::AnimationClip>("x" + std::to_string(i), 1.0f));
  auto b = clips->AniStates()[1].lock();
  ASSERT_NE(b, nullptr);
  // The handle taken before the growth still leads to the state the animation itself returns for
  // "b".
  EXPECT_EQ(b.get(), anim->GetState("b"));
  clips->SetClip(1);
  EXPECT_EQ(anim->clip()->name(), "b");
  anim->RemoveClip("a");
  // Nothing here holds a lock on the state of "a", so removing its clip lets the weak handle
  // expire.
  EXPECT_TRUE(clips->AniStates()[0].expired());
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
