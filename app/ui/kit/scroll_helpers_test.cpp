/*
 * Drives the drag listener and the animation forwarder by hand with no owner, a live one and a
 * released one, then lets the engine's frames turn a Rotate.
 */
#include "app/ui/kit/scroll_helpers.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"

namespace gn::Ext::Quarn3D {
namespace {

struct Owner : IScrollDelegate {
  void OnBeginDrag(engine::PointerEventData&) override { ++drags; }
  int drags = 0;
};

TEST(ScrollHelpersTest, TheListenerTellsItsOwnerAndRotateTurnsSteadily) {
  engine::ManualEngine engine;
  engine::GameObject* go = engine::GameObject::Create("list");
  auto* listener = go->AddComponent<ScrollRectListener>();
  engine::PointerEventData data;
  listener->OnBeginDrag(data);  // no owner yet: nothing
  auto owner = std::make_shared<Owner>();
  listener->scrollDelegate = owner;
  listener->OnBeginDrag(data);
  EXPECT_EQ(owner->drags, 1);
  owner.reset();  // the owner went first: nobody is told, nothing dangles
  listener->OnBeginDrag(data);

  struct Heard : AnimationEventListener {
    void OnAnimationEvent() override { ++calls; }
    int calls = 0;
  };
  auto* forward = go->AddComponent<AnimationEvent>();
  auto heard = std::make_shared<Heard>();
  forward->listener = heard;
  forward->OnTrigger();
  EXPECT_EQ(heard->calls, 1);
  heard.reset();
  // The forwarder's weak pointer has expired, so this call must simply return.
  forward->OnTrigger();

  auto* spin = engine::GameObject::Create("spin")->AddComponent<Rotate>();
  // The frames must add up to about one second of delta time to reach 100 degrees; the tolerance
  // of 2 allows 0.02 seconds either way.
  engine.RunFrames(61);
  EXPECT_NEAR(spin->angle.y, 100, 2);
}

}  // namespace
}  // namespace gn::Ext::Quarn3D
