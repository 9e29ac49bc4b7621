#pragma once
// Small scroll and motion helpers: passing the start of a drag on a list to
// its owner, a steady turn about the vertical axis, forwarding an animation's
// key-frame call, and an empty marker behaviour.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_system.h"

namespace gn::Ext::Quarn3D {

// Anything told of the start of a drag on a scroll area.
class IScrollDelegate {
 public:
  virtual ~IScrollDelegate() = default;
  virtual void OnBeginDrag(engine::PointerEventData& eventData) = 0;
};

class ScrollRectListener : public engine::ComponentOf<ScrollRectListener>, public engine::BeginDragHandler {
 public:
  void OnBeginDrag(engine::PointerEventData& eventData) override {
    if (auto delegate = scrollDelegate.lock()) delegate->OnBeginDrag(eventData);
  }
  // Weak: the owner may go first, and then nobody is told.
  std::weak_ptr<IScrollDelegate> scrollDelegate;
};

// Turns its object 100 degrees a second about the vertical axis.
class Rotate : public engine::ComponentOf<Rotate> {
 public:
  void Start() override;
  void Update() override;
  engine::Vector3 angle;
};

class AnimationEventListener {
 public:
  virtual ~AnimationEventListener() = default;
  virtual void OnAnimationEvent() = 0;
};

class AnimationEvent : public engine::ComponentOf<AnimationEvent> {
 public:
  void OnTrigger() {
    if (auto held = listener.lock()) held->OnAnimationEvent();
  }
  // Weak, as the scroll listener's delegate.
  std::weak_ptr<AnimationEventListener> listener;
};

class ScrollAnimation : public engine::ComponentOf<ScrollAnimation> {};

}  // namespace gn::Ext::Quarn3D
