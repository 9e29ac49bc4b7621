/*
 * Runs one fade at a time on a fill image, from state shared by the static calls and the
 * component. In() and Out() go through Start(), which records time, length and callback; Update()
 * then steps the alpha until the fade completes. Close() only marks the cover for hiding, and
 * LateUpdate() switches it off.
 */
#include "app/ui/fade.h"

#include <algorithm>
#include <utility>

#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "foundation/broadcast_keys.h"

namespace gn {
namespace {
struct FadeState {
  engine::Ref<Fade> instance;
  bool isActive = false;
  Fade::STATE state = Fade::STATE::None;
  float timeStart = 0;
  float timeLength = 0;
  Fade::OnDoneCallback callback;
  uint64_t started = 0;  // counts the fades started, so a step sees one started from its callback
};
FadeState& S() {
  static FadeState state;
  return state;
}
}  // namespace

bool Fade::IsActive() { return S().isActive; }
void Fade::SetIsActive(bool active) {
  S().isActive = active;
  IntBoolTunnel::Notify(SCREEN_LOCK, active);
}
bool Fade::IsRunning() { return S().state != STATE::None; }
Fade::STATE Fade::State() { return S().state; }
float Fade::TimeStart() { return S().timeStart; }
float Fade::TimeLength() { return S().timeLength; }
const Fade::OnDoneCallback& Fade::Callback() { return S().callback; }
Fade* Fade::Instance() { return S().instance.get(); }
void Fade::Purge() { S().instance.Reset(); }

void Fade::Awake() {
  S().instance = this;
  // Off until a fade starts.
  if (!IsRunning()) gameObject()->SetActive(false);
}
// A newer instance may have registered in the meantime, and it must stay.
void Fade::OnDestroy() {
  if (S().instance.get() == this) S().instance.Reset();
}

void Fade::In(engine::Color color, float timeLength, OnDoneCallback callback, float depth) {
  Start(color, 1, STATE::FadeIn, timeLength, std::move(callback), depth);
}
void Fade::Out(engine::Color color, float timeLength, OnDoneCallback callback, float depth) {
  Start(color, 0, STATE::FadeOut, timeLength, std::move(callback), depth);
}

void Fade::Start(engine::Color color, float alpha, STATE state, float timeLength, OnDoneCallback callback,
                 float depth) {
  Fade* fade = Instance();
  if (!fade) {
    // Nothing to fade: what waits for the fade goes on at once rather than never.
    if (callback) callback();
    return;
  }
  fade->Active();
  // Cancels a hide still pending from Close(), which would otherwise switch the new fade off.
  fade->willHide = false;
  if (engine::Image* fill = fade->fill.get()) {
    fill->SetColor(engine::Color(color.r, color.g, color.b, alpha));
    engine::Vector3 p = fill->transform()->localPosition();
    p.z = depth;
    fill->transform()->SetLocalPosition(p);
  }
  auto& s = S();
  s.timeStart = engine::Time::unscaledTime();
  s.timeLength = timeLength;
  // Replaces the callback of a fade still running, which is then never called.
  s.callback = std::move(callback);
  s.state = state;
  ++s.started;
  SetIsActive(true);
  // Sets the first alpha without waiting for Update(). With a length of 0 the fade completes here,
  // so the callback runs before In() or Out() returns.
  fade->Step();
}

void Fade::Close() {
  Fade* fade = Instance();
  if (!fade) return;
  fade->willHide = true;
  SetIsActive(false);
  S().state = STATE::None;
  S().callback = nullptr;
}

void Fade::Complete() {
  auto& s = S();
  s.state = STATE::None;
  // State and callback are cleared before the call, so a fade started inside the callback is not
  // wiped afterwards.
  OnDoneCallback cb = std::move(s.callback);
  s.callback = nullptr;
  if (cb) cb();
}

void Fade::Stop() { S().state = STATE::None; }

void Fade::Update() { Step(); }

void Fade::Step() {
  auto& s = S();
  if (!s.isActive || s.state == STATE::None) return;
  const float progress =
      s.timeLength <= 0 ? 1.0f : std::clamp((engine::Time::unscaledTime() - s.timeStart) / s.timeLength, 0.0f, 1.0f);
  if (engine::Image* f = fill.get()) {
    engine::Color c = f->color();
    // A quarter of the way through, a fade-in has alpha 0.75 and a fade-out 0.25.
    c.a = s.state == STATE::FadeIn ? 1 - progress : progress;
    f->SetColor(c);
  }
  if (progress == 1.0f) {
    const STATE was = s.state;
    const uint64_t fade = s.started;
    Complete();
    // A fade started from the callback runs on: only this fade-in's own cover is removed.
    if (was == STATE::FadeIn && s.started == fade) Close();
  }
}

void Fade::LateUpdate() {
  if (!willHide) {
    hideFrame = 0;
    return;
  }
  // The object goes off on the second LateUpdate() after Close(), unless a new fade starts before
  // that.
  if (++hideFrame >= 2) {
    hideFrame = 0;
    willHide = false;
    Inactive();
  }
}

}  // namespace gn
