/*
 * Keeps an indexed copy of an animation's clips and states, and relays its key-frame events to
 * listeners. SetAnimationStates fills both arrays and hooks the events; Awake calls it, and
 * SetClip and AniStates call it when that hasn't succeeded yet. The arrays are a snapshot: clips
 * added later appear only after another SetAnimationStates.
 */
#include "app/ui/kit/canvas/animation_clips.h"

#include <algorithm>

namespace gn::Ext::Quarn3D::UI {

// Ids count up from 1 and aren't reused after a removal, so an old id can't remove a newer
// listener.
AnimationClips::ListenerId AnimationClips::AddEventListener(Listener listener) {
  const ListenerId id = nextId_++;
  listenerList.emplace_back(id, std::move(listener));
  return id;
}

void AnimationClips::RemoveEventListener(ListenerId id) {
  std::erase_if(listenerList, [id](const auto& entry) { return entry.first == id; });
}

// Because of the snapshot, a listener removed by an earlier one during the same event is still
// called this time.
void AnimationClips::OnEvent(int32_t index) {
  // A listener may remove itself: call a snapshot.
  const auto listeners = listenerList;
  for (const auto& entry : listeners)
    if (entry.second) entry.second(index);
}

const std::vector<std::weak_ptr<engine::AnimationState>>& AnimationClips::AniStates() {
  if (!statesBuilt_) SetAnimationStates();
  return _animationStateArray;
}

// With three clips, index 5 is stored as selected while the default clip stays what it was.
void AnimationClips::SetClip(int32_t index) {
  _selectedIndex = index;
  if (!statesBuilt_) SetAnimationStates();
  if (index >= 0 && index < static_cast<int32_t>(_animationClipArray.size()) && _animation)
    _animation->SetClip(_animationClipArray[index]);
}

void AnimationClips::SetAnimationStates() {
  // Leaves the built flag unset, so a later call tries again once an animation is assigned.
  if (!_animation) return;
  HookEvents();
  const int count = _animation->GetClipCount();
  _animationStateArray.assign(count, {});
  _animationClipArray.assign(count, nullptr);
  for (int i = 0; i < count; ++i) {
    _animationStateArray[i] = _animation->GetStateHandleAt(i);
    const engine::AnimationState* state = _animation->GetStateAt(i);
    // A missing state leaves a null clip in its slot, keeping indices aligned with the animation.
    _animationClipArray[i] = state ? state->clip() : nullptr;
  }
  statesBuilt_ = true;
}

// Static so that a null pointer can be asked about too.
bool AnimationClips::IsValid(const AnimationClips* clips) {
  return clips && clips->IsAlive() && clips->_animation && !clips->_animationClipArray.empty();
}

void AnimationClips::Awake() { SetAnimationStates(); }

void AnimationClips::OnDestroy() { UnhookEvents(); }

// Hooking the same animation twice would deliver each event twice. On a change of animation the
// old one is unhooked first, while `hookId_` still belongs to it.
void AnimationClips::HookEvents() {
  if (hooked_.get() == _animation.get()) return;
  UnhookEvents();
  hooked_ = _animation;
  // Weak: the animation may outlive this component (it can sit on another object).
  hookId_ = _animation->onEvent().AddListener([self = engine::Ref<AnimationClips>(this)](const engine::AnimationEvent& e) {
    if (self && e.functionName == kEventFunction) self->OnEvent(e.intParameter);
  });
}

void AnimationClips::UnhookEvents() {
  if (hooked_) hooked_->onEvent().RemoveListener(hookId_);
  hooked_.Reset();
}

}  // namespace gn::Ext::Quarn3D::UI
