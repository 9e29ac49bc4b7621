#include "app/ui/button_click_effect.h"

#include <utility>

#include "engine/time/time.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {

void ButtonClickEffect::OnClick() {
  fadeInTarget = alphaValue;
  fadeInDuration = fadeInTime;
  CoroutineTaskManager::AddTask(Fade(fadeOutTime, [this] { effectAlpha = 0; fadeInTarget = 0; }));
}

engine::Task ButtonClickEffect::Fade(float time, std::function<void()> resultCallback) {
  if (time == 0) {
    if (resultCallback) resultCallback();
    co_return;
  }
  fadeTime = 0;
  while (fadeTime < time) {
    fadeTime += engine::Time::unscaledDeltaTime();
    co_await engine::EndOfFrame{};
  }
  if (resultCallback) resultCallback();
}

}  // namespace gn
