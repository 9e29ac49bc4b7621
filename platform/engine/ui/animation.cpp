/*
 * Plays keyframe clips by writing sampled values into transforms, graphics and other components.
 * Each update moves every enabled state's time by the scaled frame step, folds or clamps it by the
 * effective wrap mode, and has Apply evaluate the clip's curves at the result. In the modes that
 * fire events, those passed in the step go out before the pose is written, so their handlers still
 * see the previous pose. Handlers may change the list of states, which the update loop allows for.
 * Where several enabled states drive one property, the later in the list wins.
 */
#include "engine/ui/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

// The two end checks leave only times strictly between the first and last key, so the search below
// has a key on both sides. Keys (0, 0) and (2, 10) at time 0.5 give 10 * 0.5 / 2 = 2.5.
float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than time. Where two keys share a time, the second becomes the left
  // one, so a jump shows its new value exactly at that time.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (stepped || b.time <= a.time) return a.value;
  return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

void AnimationClip::AddCurve(AnimationCurve curve) {
  // Reads the last key before the curve is moved away. The length only grows here, so a longer
  // length set earlier stays.
  if (!curve.keys.empty()) length_ = std::max(length_, curve.keys.back().time);
  curves_.push_back(std::move(curve));
}

void AnimationClip::AddEvent(AnimationEvent e) {
  length_ = std::max(length_, e.time);
  // Keeps events in ascending time, the order FireEvents walks; events at equal times stay in the
  // order they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
}

Animation::Animation(const Animation& other)
    : ComponentOf<Animation>(other),
      clip_(other.clip_),
      playAutomatically_(other.playAutomatically_),
      wrapMode_(other.wrapMode_),
      autoPlayed_(other.autoPlayed_),
      onEvent_(other.onEvent_) {
  // The states are cloned so that the copy's times and flags move independently, while the clip
  // pointers are shared. Play can therefore still match the copied default clip to a copied state.
  states_.reserve(other.states_.size());
  for (const auto& state : other.states_) states_.push_back(std::make_shared<AnimationState>(*state));
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
  if (!clip) return;
  if (name.empty()) name = clip->name();
  if (AnimationState* s = GetState(name)) {
    // Only the clip is swapped: the state keeps its time, speed and enabled flag, so a playing
    // name carries on with the new clip.
    s->clip_ = clip;
  } else {
    auto state = std::make_shared<AnimationState>();
    state->name_ = name;
    state->clip_ = clip;
    states_.push_back(std::move(state));
  }
  if (!clip_) clip_ = std::move(clip);
}

void Animation::RemoveClip(const std::string& name) {
  // Drops the list's reference, which expires outstanding handles unless something else, such as a
  // running update, holds the state.
  std::erase_if(states_, [&](const auto& s) { return s->name_ == name; });
}

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) { clip_ = std::move(clip); }

AnimationState* Animation::GetState(const std::string& name) {
  for (const auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

AnimationState* Animation::GetStateAt(int index) {
  return index >= 0 && index < GetClipCount() ? states_[static_cast<size_t>(index)].get() : nullptr;
}

std::weak_ptr<AnimationState> Animation::GetStateHandle(const std::string& name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s;
  return {};
}

std::weak_ptr<AnimationState> Animation::GetStateHandleAt(int index) const {
  if (index < 0 || index >= GetClipCount()) return {};
  return states_[static_cast<size_t>(index)];
}

// Compares addresses without reading through the pointer, so one that matches no state in the list
// just gives an empty handle.
std::weak_ptr<AnimationState> Animation::GetStateHandle(const AnimationState* state) const {
  for (const auto& s : states_)
    if (s.get() == state) return s;
  return {};
}

bool Animation::Play() {
  if (!clip_) return false;
  for (const auto& s : states_)
    if (s->clip_ == clip_) return Play(s->name_);
  // The default clip may have no state, for instance when it was set by SetClip alone; adding it
  // creates one under the clip's own name.
  AddClip(clip_);
  return Play(clip_->name());
}

// Other playing states are stopped and rewound, but the target keeps its time, so a disabled state
// resumes where it was and one already playing is not restarted.
bool Animation::Play(const std::string& name) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  for (const auto& s : states_)
    if (s.get() != target && s->enabled_) {
      s->enabled_ = false;
      s->time_ = 0;
    }
  // Without this, a clip that plays backwards once would meet its stop condition at time 0 on the
  // first update.
  if (target->speed_ < 0 && target->time_ <= 0) target->time_ = target->length();
  target->enabled_ = true;
  return true;
}

// No curve is applied here, so the object keeps the pose it had last.
void Animation::Stop() {
  for (const auto& s : states_) {
    s->enabled_ = false;
    s->time_ = 0;
  }
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = GetState(name)) {
    s->enabled_ = false;
    s->time_ = 0;
  }
}

// Leaves the enabled flags alone: a playing clip goes on from 0, and the pose changes only at the
// next update or Sample.
void Animation::Rewind() {
  for (const auto& s : states_) s->time_ = 0;
}

void Animation::Rewind(const std::string& name) {
  if (AnimationState* s = GetState(name)) s->time_ = 0;
}

void Animation::Sample() {
  for (const auto& s : states_)
    if (s->enabled_) Apply(*s, std::clamp(s->time_, 0.0f, std::max(0.0f, s->length())));
}

bool Animation::isPlaying() const {
  // A ClampForever clip counts as playing even after its end, since only stopping it clears the
  // flag.
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool Animation::IsPlaying(const std::string& name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s->enabled_;
  return false;
}

void Animation::OnEnable() {
  if (playAutomatically_ && clip_) Play();
}

// The most specific setting wins: the state's, then the clip's, then the component's, and Once
// when all three are Default.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
  if (s.wrapMode_ != WrapMode::Default) return s.wrapMode_;
  if (s.clip_ && s.clip_->wrapMode() != WrapMode::Default) return s.clip_->wrapMode();
  return wrapMode_ == WrapMode::Default ? WrapMode::Once : wrapMode_;
}

void Animation::FireEvents(AnimationState& state, float from, float to) {
  // A step that moves no time, as at time scale 0, fires nothing, so an event at the current time
  // is not repeated while paused.
  if (!state.clip_ || state.clip_->events().empty() || from == to) return;
  const auto& events = state.clip_->events();
  auto fire = [this](const AnimationEvent& e) {
    gameObject()->SendMessage(e.functionName, e.MessageValue());
    onEvent_.Invoke(e);
  };
  if (from <= to) {
    // Forwards: events in (from, to]; one at 0 also fires when playing starts from 0.
    for (const AnimationEvent& e : events)
      if ((e.time > from || (from == 0 && e.time == 0)) && e.time <= to) fire(e);
  } else {
    // Backwards: events in [to, from), latest first; one at the end also fires when starting there.
    const float len = state.length();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if ((it->time < from || (from == len && it->time == len)) && it->time >= to) fire(*it);
  }
}

void Animation::Update() {
  const float dt = Time::deltaTime();
  // Indexed, with the size read again on each pass, because an event handler may grow or shrink
  // the vector and invalidate iterators.
  for (size_t i = 0; i < states_.size(); ++i) {
    // Held: an event of this step may add or remove clips.
    const std::shared_ptr<AnimationState> held = states_[i];
    AnimationState& s = *held;
    if (!s.enabled_ || !s.clip_) continue;
    const float len = s.length();
    const float prev = s.time_;
    s.time_ += dt * s.speed_;
    switch (EffectiveWrap(s)) {
      case WrapMode::Loop:
        // A clip without length has one pose, and fmod by 0 would give NaN.
        if (len <= 0) {
          Apply(s, 0);
          break;
        }
        if (s.time_ >= len) {
          // The step is split at the seam. With length 2, going from 1.9 to 2.2 fires up to 2,
          // wraps the time to 0.2, then fires from 0 to 0.2, including an event at 0.
          FireEvents(s, prev, len);
          s.time_ = std::fmod(s.time_, len);
          FireEvents(s, 0, s.time_);
        } else if (s.time_ < 0) {
          FireEvents(s, prev, 0);
          // fmod keeps the sign, so the length is added back: -0.3 with length 2 becomes 1.7, and
          // the events between the end and 1.7 follow.
          s.time_ = std::fmod(s.time_, len) + len;
          FireEvents(s, len, s.time_);
        } else {
          FireEvents(s, prev, s.time_);
        }
        Apply(s, s.time_);
        break;
      case WrapMode::PingPong: {
        const float period = 2 * len;
        // The state's time runs on unfolded and only the sampled time is mirrored. With length 2
        // the period is 4: time 3 samples 4 - 3 = 1, and time 5 folds to 1. A negative remainder
        // is shifted up by one period.
        float t = period > 0 ? std::fmod(s.time_, period) : 0;
        if (t < 0) t += period;
        Apply(s, t > len ? period - t : t);
        break;
      }
      case WrapMode::ClampForever:
        // The state's time keeps growing past the end. Clamping both bounds makes them equal from
        // then on, so events at the end fire once.
        FireEvents(s, std::clamp(prev, 0.0f, len), std::clamp(s.time_, 0.0f, len));
        Apply(s, std::clamp(s.time_, 0.0f, len));
        break;
      case WrapMode::Once:
      case WrapMode::Default:
      default:
        FireEvents(s, std::clamp(prev, 0.0f, len), std::clamp(s.time_, 0.0f, len));
        if (s.speed_ >= 0 ? s.time_ >= len || s.time_ < 0 : s.time_ <= 0) {
          // The end: its last frame stays, and the clip stops, rewound.
          Apply(s, s.time_ < 0 ? 0 : len);
          s.enabled_ = false;
          s.time_ = 0;
        } else {
          Apply(s, s.time_);
        }
        break;
    }
  }
}

// Child paths are looked up on every call, so children added or renamed since the last frame are
// taken into account.
void Animation::Apply(AnimationState& state, float time) {
  if (!state.clip_) return;
  for (const AnimationCurve& curve : state.clip_->curves()) {
    Transform* t = curve.path.empty() ? transform() : transform()->Find(curve.path);
    if (!t) continue;  // a missing part is skipped
    GameObject* go = t->gameObject();
    const float v = curve.Evaluate(time);
    // Null for a plain transform, in which case the anchored position and size curves are skipped.
    auto* rt = ComponentCast<RectTransform>(t);
    switch (curve.property) {
      case AnimatedProperty::LocalPositionX:
      case AnimatedProperty::LocalPositionY:
      case AnimatedProperty::LocalPositionZ: {
        // Reads the whole vector and replaces one axis, so separate X, Y and Z curves combine and
        // axes without a curve keep their value. The cases below work the same way.
        Vector3 p = t->localPosition();
        (curve.property == AnimatedProperty::LocalPositionX ? p.x
         : curve.property == AnimatedProperty::LocalPositionY ? p.y
                                                              : p.z) = v;
        t->SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::LocalScaleX:
      case AnimatedProperty::LocalScaleY:
      case AnimatedProperty::LocalScaleZ: {
        Vector3 s = t->localScale();
        (curve.property == AnimatedProperty::LocalScaleX ? s.x : curve.property == AnimatedProperty::LocalScaleY ? s.y : s.z) = v;
        t->SetLocalScale(s);
        break;
      }
      case AnimatedProperty::LocalEulerX:
      case AnimatedProperty::LocalEulerY:
      case AnimatedProperty::LocalEulerZ: {
        Vector3 e = t->localEulerAngles();
        (curve.property == AnimatedProperty::LocalEulerX ? e.x : curve.property == AnimatedProperty::LocalEulerY ? e.y : e.z) = v;
        t->SetLocalEulerAngles(e);
        break;
      }
      case AnimatedProperty::AnchoredPositionX:
      case AnimatedProperty::AnchoredPositionY:
        if (rt) {
          Vector2 p = rt->anchoredPosition();
          (curve.property == AnimatedProperty::AnchoredPositionX ? p.x : p.y) = v;
          rt->SetAnchoredPosition(p);
        }
        break;
      case AnimatedProperty::SizeDeltaX:
      case AnimatedProperty::SizeDeltaY:
        if (rt) {
          Vector2 s = rt->sizeDelta();
          (curve.property == AnimatedProperty::SizeDeltaX ? s.x : s.y) = v;
          rt->SetSizeDelta(s);
        }
        break;
      case AnimatedProperty::ColorR:
      case AnimatedProperty::ColorG:
      case AnimatedProperty::ColorB:
      case AnimatedProperty::ColorA:
      {
        // Works on a copy of the current colour and changes one channel, so an alpha curve leaves
        // the tint as it was.
        auto set = [&curve, v](Color c) {
          (curve.property == AnimatedProperty::ColorR   ? c.r
           : curve.property == AnimatedProperty::ColorG ? c.g
           : curve.property == AnimatedProperty::ColorB ? c.b
                                                        : c.a) = v;
          return c;
        };
        // The graphic takes precedence; the other target is looked up only when there is none.
        if (Graphic* g = go->GetComponent<Graphic>())
          g->SetColor(set(g->color()));
        else if (auto* target = go->GetComponent<ColorAnimationTarget>())
          target->SetAnimatedColor(set(target->AnimatedColor()));
        break;
      }
      case AnimatedProperty::GroupAlpha:
        if (CanvasGroup* cg = go->GetComponent<CanvasGroup>()) cg->SetAlpha(v);
        break;
      case AnimatedProperty::FillAmount:
        if (Image* img = go->GetComponent<Image>()) img->SetFillAmount(v);
        break;
      case AnimatedProperty::Active:
        // The comparison is strict: exactly 0.5 means inactive, so a linear ramp from 0 to 1
        // switches the child on just past its middle.
        if (go != gameObject()) go->SetActive(v > 0.5f);
        break;
    }
  }
}

}  // namespace engine
