/*
 * Raises the effect picture's tint alpha on a click and sets it back to 0 after a delay. Two
 * timers run side by side: Update moves the alpha towards alphaValue, while the Fade task only
 * waits and then calls back to hide the picture.
 */
#include "app/ui/button_click_effect.h"

#include <utility>

#include "engine/time/time.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {

void ButtonClickEffect::SetDrawnAlpha(float alpha) {
  if (engine::Image* image = effectImage.get()) {
    engine::Color tint = image->tint();
    tint.a = alpha;
    image->SetTint(tint);
  }
}

void ButtonClickEffect::OnEnable() {
  fading_ = false;
  SetDrawnAlpha(0);
}

void ButtonClickEffect::OnClick() {
  if (engine::Image* image = effectImage.get()) {
    fadeFrom_ = image->tint().a;
    fadeTo_ = alphaValue;
    fadeElapsed_ = 0;
    fadeDuration_ = fadeInTime;
    fading_ = true;
    // Without a fade-in the full alpha is set at once instead of at the next Update.
    if (fadeDuration_ <= 0) {
      fading_ = false;
      SetDrawnAlpha(alphaValue);
    }
  }
  const engine::Ref<ButtonClickEffect> self(this);
  CoroutineTaskManager::AddTask(Fade(fadeOutTime, [self] {
    if (!self) return;
    // The fade-in must stop here, or the next Update would make the picture visible again when
    // fadeOutTime is shorter than fadeInTime.
    self->fading_ = false;
    self->SetDrawnAlpha(0);
  }));
}

void ButtonClickEffect::Update() {
  if (!fading_) return;
  fadeElapsed_ += engine::Time::unscaledDeltaTime();
  const float t = fadeElapsed_ >= fadeDuration_ ? 1.0f : fadeElapsed_ / fadeDuration_;
  SetDrawnAlpha(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
  if (t >= 1) fading_ = false;
}

engine::Task ButtonClickEffect::Fade(float time, std::function<void()> resultCallback) {
  if (time == 0) {
    if (resultCallback) resultCallback();
    co_return;
  }
  // The wait ends quietly once the component is gone.
  const engine::Ref<ButtonClickEffect> self(this);
  fadeTime = 0;
  while (fadeTime < time) {
    fadeTime += engine::Time::unscaledDeltaTime();
    co_await engine::EndOfFrame{};
    if (!self) co_return;
  }
  if (resultCallback) resultCallback();
}

}  // namespace gn
