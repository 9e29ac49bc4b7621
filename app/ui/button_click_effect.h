#pragma once
// Flashes an effect picture over a button when the player taps it and removes
// it after a set time. The picture's drawn opacity is the least the effect
// needs of its image; the fade-in is the canvas cross-fade, left to the caller.

#include <functional>

#include "engine/tasks/task.h"

namespace gn {

class ButtonClickEffect {
 public:
  void OnEnable() { effectAlpha = 0; }
  // The tap: fade in towards alphaValue, then remove after fadeOutTime.
  void OnClick();
  // Waits `time` seconds of unscaled time, then calls resultCallback. The
  // counter belongs to the component: a second tap restarts it.
  engine::Task Fade(float time, std::function<void()> resultCallback);

  float alphaValue = 1;
  float fadeInTime = 0;
  float fadeOutTime = 0;
  float fadeTime = 0;
  float effectAlpha = 0;        // the drawn opacity of the effect picture
  float fadeInTarget = 0;       // where the running cross-fade heads
  float fadeInDuration = 0;
};

}  // namespace gn
