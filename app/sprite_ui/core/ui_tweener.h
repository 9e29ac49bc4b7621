#pragma once
// The kit's tween base: a factor that runs from 0 to 1 (once, looping or back
// and forth) on the frame update, eased, and handed to OnUpdate of the tween
// type (TweenColor). Real time is used unless ignoreTimeScale is cleared.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace gn {

class UITweener : public engine::ComponentOf<UITweener> {
 public:
  enum class Method : int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
  enum class Style : int32_t { Once = 0, Loop = 1, PingPong = 2 };

  std::function<void(UITweener*)> onFinished;
  Method method = Method::Linear;
  Style style = Style::Once;
  bool ignoreTimeScale = true;
  float delay = 0;
  float duration = 1;
  bool steeperCurves = false;
  int32_t tweenGroup = 0;
  engine::Ref<engine::GameObject> eventReceiver;
  std::string callWhenFinished;

  float amountPerDelta();
  float tweenFactor() const { return mFactor; }
  bool forward() const { return mAmountPerDelta >= 0; }

  // The eased value of a factor (clamped to 0 .. 1) for a method.
  static float Ease(Method method, bool steeperCurves, float factor);
  static float Bounce(float x);

  void Sample(float factor, bool isFinished);
  void Play(bool forward);
  void Reset();
  void Toggle();

  // The object's tween of type T (added when missing), restarted forward over
  // the duration; a duration not above 0 ends it at once.
  template <class T>
  static T* Begin(engine::GameObject* go, float duration) {
    T* t = go->GetComponent<T>();
    if (!t) t = go->AddComponent<T>();
    t->Restart(duration);
    return t;
  }

  void OnEnable() override { mStarted = false; }
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override { v(eventReceiver); }

 protected:
  virtual void OnUpdate(float /*factor*/, bool /*isFinished*/) {}
  void Restart(float duration);

  bool mStarted = false;
  float mStartTime = 0;
  float mDuration = 0;
  float mAmountPerDelta = 1;
  float mFactor = 0;
};

}  // namespace gn
