#pragma once
// The drag inertia of the game's swipe lists: a drag start sets the scroll
// area's deceleration rate to 1 (the content glides on freely), then each
// frame the rate falls by `speed` per second until it reaches `minRate` or
// `maxTime` seconds have passed, when it rests at `minRate`. The lists keep
// the three settings as their own fields and this the ramp's running state.

#include "engine/ui/scroll_rect.h"

namespace gn {

class DecelerationRamp {
 public:
  struct Settings {
    float speed = 1;
    float minRate = 0.135f;
    float maxTime = 1;
  };

  // A drag began: the rate goes to 1 and the ramp (re)starts.
  void Start(engine::ScrollRect* rect) {
    if (rect) rect->SetDecelerationRate(1);
    elapsed_ = 0;
    fallen_ = 0;
    running_ = true;
  }
  // Rests the rate at `minRate` and stops the ramp.
  void Stop(engine::ScrollRect* rect, const Settings& s) {
    if (rect) rect->SetDecelerationRate(s.minRate);
    elapsed_ = 0;
    fallen_ = 0;
    running_ = false;
  }
  // One frame of `dt` seconds; a list without its scroll area stops the ramp.
  void Step(engine::ScrollRect* rect, const Settings& s, float dt) {
    if (!running_) return;
    if (!rect) {
      running_ = false;
      return;
    }
    elapsed_ += dt;
    fallen_ += dt * s.speed;
    const float rate = 1 - fallen_;
    if (rate <= s.minRate || elapsed_ > s.maxTime) {
      Stop(rect, s);
      return;
    }
    rect->SetDecelerationRate(rate);
  }
  bool Running() const { return running_; }

 private:
  bool running_ = false;
  float elapsed_ = 0;
  float fallen_ = 0;
};

}  // namespace gn
