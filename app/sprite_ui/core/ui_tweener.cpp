/*
 * Moves a factor between 0 and 1 a little each frame, bends it by the chosen easing and hands the
 * result to OnUpdate. The sign of the step per second is the direction, which Play, Toggle and the
 * ping-pong style change. A tween that runs once reports its end and then disables itself.
 */
#include "app/sprite_ui/core/ui_tweener.h"

#include <cmath>
#include <numbers>

#include "app/sprite_ui/core/ui_message.h"
#include "engine/time/time.h"

namespace gn {

// Recomputed only when the duration has changed: 0.5 seconds gives 2 per second. A duration of 0
// or less gives 1000, which ends within about a frame.
float UITweener::amountPerDelta() {
  if (mDuration != duration) {
    mDuration = duration;
    float a = duration > 0 ? 1.0f / duration : 1000.0f;
    mAmountPerDelta = a;
  }
  return mAmountPerDelta;
}

float UITweener::Bounce(float x) {
  if (x < 0.363636f) return 7.5685f * x * x;
  if (x < 0.727272f) {
    x -= 0.545454f;
    return 7.5625f * x * x + 0.75f;
  }
  if (x < 0.90909f) {
    x -= 0.818181f;
    return 7.5625f * x * x + 0.9375f;
  }
  x -= 0.9545454f;
  return 7.5625f * x * x + 0.984375f;
}

float UITweener::Ease(Method m, bool steeper, float f) {
  constexpr float pi = std::numbers::pi_v<float>;
  f = f < 0 ? 0 : (f > 1 ? 1 : f);
  switch (m) {
    case Method::EaseIn:
      f = 1 - std::sin(0.5f * pi * (1 - f));
      if (steeper) f *= f;
      break;
    case Method::EaseOut:
      f = std::sin(0.5f * pi * f);
      if (steeper) {
        f = 1 - f;
        f = 1 - f * f;
      }
      break;
    case Method::EaseInOut:
      // Example for 0.25: the sine term gives about 0.09, and the steeper form then pulls it
      // towards the nearer end, to about 0.02.
      f = f - std::sin(2 * pi * f) / (2 * pi);
      if (steeper) {
        float g = f * 2 - 1;
        float sign = g > 0 ? 1.0f : (g < 0 ? -1.0f : 0.0f);
        float h = 1 - std::fabs(g);
        f = (1 - h * h) * sign * 0.5f + 0.5f;
      }
      break;
    case Method::BounceIn: f = Bounce(f); break;
    case Method::BounceOut: f = 1 - Bounce(1 - f); break;
    case Method::Linear: break;
  }
  return f;
}

void UITweener::Sample(float factor, bool isFinished) { OnUpdate(Ease(method, steeperCurves, factor), isFinished); }

void UITweener::Update() {
  float delta = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  float now = ignoreTimeScale ? engine::Time::unscaledTime() : engine::Time::time();
  if (!mStarted) {
    mStarted = true;
    // The delay counts from the first update, not from creation.
    mStartTime = now + delay;
  }
  if (now < mStartTime) return;

  mFactor += amountPerDelta() * delta;
  if (style == Style::Loop) {
    if (mFactor > 1) mFactor -= std::floor(mFactor);
  } else if (style == Style::PingPong) {
    if (mFactor > 1) {
      // Overshoot is reflected: 1.2 becomes 0.8 and the direction turns round.
      mFactor = 1 - (mFactor - std::floor(mFactor));
      mAmountPerDelta = -mAmountPerDelta;
    } else if (mFactor < 0) {
      mFactor = -mFactor;
      mFactor -= std::floor(mFactor);
      mAmountPerDelta = -mAmountPerDelta;
    }
  }

  if (style == Style::Once && (mFactor > 1 || mFactor < 0)) {
    mFactor = mFactor < 0 ? 0 : 1;
    Sample(mFactor, true);
    // Either callback may destroy this tween; the reference then tests false and no member is
    // touched again.
    engine::Ref<UITweener> self(this);
    if (onFinished) onFinished(this);
    if (!self) return;
    if (eventReceiver && !callWhenFinished.empty())
      SendUIMessage(eventReceiver.get(), callWhenFinished, UIMessageArg::Of(this));
    if (!self) return;
    // If a callback has reversed the direction, for example with Play(false) at 1, the tween stays
    // enabled and runs back.
    if ((mFactor == 1 && mAmountPerDelta > 0) || (mFactor == 0 && mAmountPerDelta < 0)) SetEnabled(false);
  } else {
    Sample(mFactor, false);
  }
}

void UITweener::Play(bool fwd) {
  float a = std::fabs(amountPerDelta());
  mAmountPerDelta = fwd ? a : -a;
  SetEnabled(true);
}

void UITweener::Reset() {
  // The start is the end the tween moves away from, so a backward tween restarts at 1.
  mFactor = mAmountPerDelta < 0 ? 1 : 0;
  Sample(mFactor, false);
}

void UITweener::Toggle() {
  if (mFactor > 0) mAmountPerDelta = -amountPerDelta();
  else mAmountPerDelta = std::fabs(amountPerDelta());
  SetEnabled(true);
}

void UITweener::Restart(float d) {
  duration = d;
  mFactor = 0;
  mAmountPerDelta = std::fabs(amountPerDelta());
  style = Style::Once;
  // Receivers are cleared, so callers must set theirs after this call. With a duration of 0 or
  // less the end value is applied at once and no callback runs.
  onFinished = nullptr;
  eventReceiver = nullptr;
  callWhenFinished.clear();
  SetEnabled(true);
  if (d <= 0) {
    Sample(1, true);
    SetEnabled(false);
  }
}

}  // namespace gn
