#pragma once
// Flashes an effect picture over a button when the player taps it and removes
// it after a set time. The flash changes the picture's drawn opacity (its
// tint), never its own colour.

#include <functional>

#include "app/ui/kit/managed_component.h"
#include "engine/tasks/task.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace gn {

class ButtonClickEffect : public engine::ComponentOf<ButtonClickEffect, Ext::Quarn3D::ManagedComponent>,
                          public engine::PointerClickHandler {
 public:
  // The tap: fade in to alphaValue over fadeInTime, removed after fadeOutTime.
  void OnClick();
  // Waits `time` seconds of unscaled time, then calls resultCallback. The
  // counter belongs to the component: a second tap restarts it.
  engine::Task Fade(float time, std::function<void()> resultCallback);

  void OnPointerClick(engine::PointerEventData&) override { OnClick(); }
  void OnEnable() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override { v(effectImage); }

  engine::Ref<engine::Image> effectImage;
  float alphaValue = 1;
  float fadeInTime = 0;
  float fadeOutTime = 0;
  float fadeTime = 0;

 private:
  void SetDrawnAlpha(float alpha);
  // The running cross-fade of the drawn opacity.
  float fadeFrom_ = 0, fadeTo_ = 0, fadeElapsed_ = 0, fadeDuration_ = 0;
  bool fading_ = false;
};

}  // namespace gn
