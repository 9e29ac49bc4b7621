/*
 * Setup places a first text, hides the view and hands the Rotate coroutine to
 * CoroutineTaskManager. The isSetup flag links the two: Stop clears it, and Rotate ends when it
 * finds it cleared after a wait.
 */
#include "data/tip_view.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "foundation/cancellable_signal.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {

using Signal = Ext::Async::CancellableSignal;

void TipView::Awake() { isSetup = false; }

void TipView::Setup(float delayTime, float displayTerm, OnMessageCallback callback) {
  if (!callback) return;
  isSetup = true;
  SetText(callback());
  Hide();
  CoroutineTaskManager::AddTask(Rotate(engine::Ref<TipView>(this), delayTime, displayTerm, std::move(callback)));
}

std::optional<std::string> TipView::SetText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (engine::Text* box = message.get()) box->SetText(text);
  return std::string(text);
}

void TipView::Stop() {
  isSetup = false;
  Hide();
}

// Holds a Ref, not a plain pointer, because the view may be destroyed during a wait.
engine::Task TipView::Rotate(engine::Ref<TipView> self, float delayTime, float displayTerm,
                             OnMessageCallback callback) {
  // Fires when the view is destroyed or stopped (also by a later Setup's Stop).
  const auto signal = Signal::Create([self] { return !self || !self->isSetup; }, "TipView");
  if (delayTime > 0) {
    co_await engine::WaitForSeconds(delayTime);
    if (Signal::IsCanceled(signal)) co_return;
  }
  if (TipView* view = self.get()) view->Show();
  // Without a positive term the callback is not asked again, so the text from Setup stays.
  if (displayTerm <= 0) co_return;
  for (;;) {
    if (TipView* view = self.get()) view->SetText(callback());
    co_await engine::WaitForSeconds(displayTerm);
    if (Signal::IsCanceled(signal)) co_return;
  }
}

}  // namespace gn
