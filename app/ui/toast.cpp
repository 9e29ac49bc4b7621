/*
 * Runs one shared toast through two timed phases, showing and fading. Active starts the first,
 * Update moves it on, and Fade reuses the same start time, length and progress for the second,
 * with isFade telling them apart. Complete ends both.
 */
#include "app/ui/toast.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gn {
namespace {
struct ToastState {
  engine::Ref<Toast> instance;
};
ToastState& S() {
  static ToastState state;
  return state;
}
}  // namespace

bool Toast::Touchable = true;
float Toast::ShowTime = 3.0f;

Toast* Toast::Instance() { return S().instance.get(); }
bool Toast::IsActive() {
  Toast* t = Instance();
  return t && t->isActive;
}

void Toast::Awake() {
  S().instance = this;
  // Off until a toast shows.
  if (!isActive) gameObject()->SetActive(false);
}
void Toast::OnDestroy() {
  // Leaves the slot alone when another toast has registered since.
  if (S().instance.get() == this) S().instance.Reset();
}

void Toast::Active(std::string_view text, bool isTouchable, float timeLength, CompleteCallback callback) {
  Toast* t = Instance();
  if (!t) return;
  t->gameObject()->SetActive(true);
  t->isActive = true;
  t->isFade = false;
  t->isTouchable = isTouchable;
  // An earlier toast may have faded the strip to 0.
  t->SetAlpha(1);
  if (engine::Text* label = t->label.get()) label->SetText(std::string(text));
  t->timeStart = engine::Time::unscaledTime();
  t->timeLength = timeLength;
  t->progress = 0;
  t->completeCallback = std::move(callback);
}

void Toast::SetAlpha(float alpha) {
  if (engine::Image* b = background.get()) {
    engine::Color c = b->color();
    c.a = alpha;
    b->SetColor(c);
  }
  if (engine::Text* l = label.get()) {
    engine::Color c = l->color();
    c.a = alpha;
    l->SetColor(c);
  }
}

void Toast::Fade() {
  isFade = true;
  timeStart = engine::Time::unscaledTime();
  timeLength = FadeTime;
  progress = 0;
  SetAlpha(1);
}

void Toast::Complete() {
  gameObject()->SetActive(false);
  progress = 1;
  isActive = false;
  // Moved out before the call, so that a callback which shows the next toast can store its own
  // callback without losing it.
  CompleteCallback cb = std::move(completeCallback);
  completeCallback = nullptr;
  if (cb) cb();
}

void Toast::OnPointerUp() {
  if (isActive && isTouchable) Fade();
}

void Toast::Update() {
  if (!isActive) return;
  // A length of 0 or less counts as over at once and avoids the division.
  progress = timeLength <= 0 ? 1.0f
                             : std::clamp((engine::Time::unscaledTime() - timeStart) / timeLength, 0.0f, 1.0f);
  if (isFade) {
    // At 0.05 s of the 0.2 s fade, progress is 0.25 and alpha 0.75.
    SetAlpha(1 - progress);
    if (progress == 1.0f) Complete();
  } else if (progress == 1.0f) {
    Fade();
  }
}

}  // namespace gn
