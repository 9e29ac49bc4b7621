#pragma once
// Selects the default clip of an animation by index and passes the
// animation's key-frame events on to listeners.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/ui/kit/managed_component.h"
#include "engine/core/object.h"
#include "engine/ui/animation.h"

namespace gn::Ext::Quarn3D::UI {

class AnimationClips : public engine::ComponentOf<AnimationClips, ManagedComponent> {
 public:
  using Listener = std::function<void(int32_t)>;
  using ListenerId = int32_t;

  AnimationClips() = default;
  // A copy starts without listeners and state pointers (they belong to the
  // original's animation).
  AnimationClips(const AnimationClips& other)
      : engine::ComponentOf<AnimationClips, ManagedComponent>(other),
        _animation(other._animation),
        _animationClipArray(other._animationClipArray) {}

  // The event: adding gives an id to remove the listener with.
  ListenerId AddEventListener(Listener listener);
  void RemoveEventListener(ListenerId id);
  void RemoveAllEvents() { listenerList.clear(); }
  // Target of the events placed in the clips: an event whose function is
  // "OnEvent" arrives here with its integer.
  void OnEvent(int32_t index);
  static constexpr const char* kEventFunction = "OnEvent";

  engine::Animation* Ani() const { return _animation.get(); }
  const std::vector<std::shared_ptr<engine::AnimationClip>>& AniClips() const { return _animationClipArray; }
  // Weak handles: a state removed from the animation reads as expired.
  const std::vector<std::weak_ptr<engine::AnimationState>>& AniStates();
  int32_t SelectedIndex() const { return _selectedIndex; }
  void SetSelectedIndex(int32_t index) { SetClip(index); }
  // Stores the index (also out of range); an index inside the clips makes
  // that clip the default one. Nothing starts playing.
  void SetClip(int32_t index);
  // Rebuilds the arrays from the animation and listens to its events.
  void SetAnimationStates();
  static bool IsValid(const AnimationClips* clips);

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(_animation); }

  engine::Ref<engine::Animation> _animation;
  std::vector<std::shared_ptr<engine::AnimationClip>> _animationClipArray;

 private:
  std::vector<std::pair<ListenerId, Listener>> listenerList;
  ListenerId nextId_ = 1;
  int32_t _selectedIndex = -1;
  std::vector<std::weak_ptr<engine::AnimationState>> _animationStateArray;
  bool statesBuilt_ = false;
  // The animation whose events reach OnEvent, and the listener's id there.
  engine::Ref<engine::Animation> hooked_;
  engine::UIEvent<const engine::AnimationEvent&>::ListenerId hookId_ = 0;
  void HookEvents();
  void UnhookEvents();
};

}  // namespace gn::Ext::Quarn3D::UI
