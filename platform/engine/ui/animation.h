#pragma once
// Animation clips and the animation component that plays them by name.
//
// A clip has a length, a wrap mode and curves: each curve drives one property
// of the object at a child path ("" for the animated object itself) through
// keyframes, linearly or in steps. Events at times of the clip send a named
// message (GameObject::SendMessage) to the animated object when the playing
// time passes them, in either direction, and reach the component's event
// listeners with their integer.
//
// The component holds named clips and a default clip. Each clip has a state
// (time, speed, wrap mode, enabled = playing). Play starts a clip (stopping the
// others) from its current time; Stop stops and rewinds; Rewind sets times to
// 0; Sample applies the current times at once. A negative speed plays
// backwards: Play on a clip at its start then starts it from its end, and a
// clip that wraps Once stops at its start. Playing advances with the
// scaled frame time in the component's update: a clip that wraps Once stops
// at its end (showing its last frame) and rewinds; ClampForever holds the last
// frame and keeps playing; Loop and PingPong repeat.
//
// Colour curves drive the object's engine graphic; an object without one has
// them drive its ColorAnimationTarget component instead (a widget of another
// UI layer built on the engine), so a clip can fade those too.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_event.h"

namespace engine {

class GameObject;

enum class WrapMode : int32_t { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

enum class AnimatedProperty : int32_t {
  LocalPositionX, LocalPositionY, LocalPositionZ,
  LocalScaleX, LocalScaleY, LocalScaleZ,
  LocalEulerX, LocalEulerY, LocalEulerZ,
  AnchoredPositionX, AnchoredPositionY,
  SizeDeltaX, SizeDeltaY,
  ColorR, ColorG, ColorB, ColorA,  // of the object's graphic
  GroupAlpha,                      // of the object's canvas group
  FillAmount,                      // of the object's image
  Active,                          // a child's own active flag (value above 0.5); not the animated object's
};

// A colour that animation clips may drive, on a component that is not an
// engine graphic. Implemented beside the component's own base.
class ColorAnimationTarget {
 public:
  virtual Color AnimatedColor() const = 0;
  virtual void SetAnimatedColor(Color c) = 0;

 protected:
  ~ColorAnimationTarget() = default;
};

struct Keyframe {
  float time = 0;
  float value = 0;
};

struct AnimationCurve {
  std::string path;  // child path from the animated object, "" for itself
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  std::vector<Keyframe> keys;  // ascending times
  bool stepped = false;        // hold each key's value until the next key
  // The value at a time (the first or last key's value outside them).
  float Evaluate(float time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  int32_t intParameter = 0;
  // The message's value: the string parameter, or the integer in decimal when that is empty.
  std::string MessageValue() const { return stringParameter.empty() ? std::to_string(intParameter) : stringParameter; }
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name = "", float length = 0) : name_(std::move(name)), length_(length) {}
  const std::string& name() const { return name_; }
  float length() const { return length_; }
  void SetLength(float length) { length_ = length; }
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
  // A curve; the clip's length grows to its last key.
  void AddCurve(AnimationCurve curve);
  void AddEvent(AnimationEvent e);
  const std::vector<AnimationCurve>& curves() const { return curves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  std::string name_;
  float length_ = 0;
  WrapMode wrapMode_ = WrapMode::Default;
  std::vector<AnimationCurve> curves_;
  std::vector<AnimationEvent> events_;
};

class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  float time() const { return time_; }
  void SetTime(float t) { time_ = t; }
  float normalizedTime() const { return length() > 0 ? time_ / length() : 0; }
  void SetNormalizedTime(float t) { time_ = t * length(); }
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  float length() const { return clip_ ? clip_->length() : 0; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e) { enabled_ = e; }
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode m) { wrapMode_ = m; }

 private:
  friend class Animation;
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  float time_ = 0;
  float speed_ = 1;
  bool enabled_ = false;
  WrapMode wrapMode_ = WrapMode::Default;
};

class Animation : public ComponentOf<Animation> {
 public:
  Animation() = default;
  // A copy (an instantiated object's) plays on its own: it gets states of
  // its own, at the original's times, over the same clips.
  Animation(const Animation& other);
  Animation& operator=(const Animation&) = delete;

  // Adds a clip under a name (the clip's own name when empty); a name already
  // there gets the new clip.
  void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = "");
  void RemoveClip(const std::string& name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // The default clip (the first one added unless set).
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AnimationClip> clip);
  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool v) { playAutomatically_ = v; }
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode m) { wrapMode_ = m; }

  // The state of a clip by name; none when absent. States keep the order
  // the clips were added in, and each stays at its address until its clip is
  // removed: adding clips or playing the default clip moves none.
  AnimationState* GetState(const std::string& name);
  AnimationState* GetStateAt(int index);
  // Handles that keep no state alive: they read as expired once the clip is
  // removed or the component is gone.
  std::weak_ptr<AnimationState> GetStateHandle(const std::string& name) const;
  std::weak_ptr<AnimationState> GetStateHandleAt(int index) const;
  std::weak_ptr<AnimationState> GetStateHandle(const AnimationState* state) const;

  // Plays the default clip / a clip by name; false when there is none.
  bool Play();
  bool Play(const std::string& name);
  void Stop();
  void Stop(const std::string& name);
  void Rewind();
  void Rewind(const std::string& name);
  // Applies the current time of every playing clip now.
  void Sample();
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // Every event a playing clip passes (after its message was sent).
  UIEvent<const AnimationEvent&>& onEvent() { return onEvent_; }

  void OnEnable() override;
  void Update() override;

 private:
  void Apply(AnimationState& state, float time);
  void FireEvents(AnimationState& state, float from, float to);
  WrapMode EffectiveWrap(const AnimationState& s) const;

  // Held one by one so that a state's address outlives the list growing; an
  // update holds the state it steps should an event remove its clip.
  std::vector<std::shared_ptr<AnimationState>> states_;
  std::shared_ptr<AnimationClip> clip_;
  bool playAutomatically_ = true;
  WrapMode wrapMode_ = WrapMode::Default;
  bool autoPlayed_ = false;
  UIEvent<const AnimationEvent&> onEvent_;
};

}  // namespace engine
