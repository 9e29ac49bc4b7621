/*
 * Shows tips through a coroutine that Setup starts and that Stop or the view's destruction ends.
 * Both sides share isSetup: the signal reads it after each wait, so a stopped task ends without
 * touching the view again.
 */
#include "app/ui/tip_view.h"

#include <memory>

#include "engine/ui/text.h"
#include "foundation/cancellable_signal.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

using Signal = std::shared_ptr<Ext::Async::CancellableSignal>;

engine::Task RotateTips(engine::Ref<TipView> view, Signal signal, float delayTime, float displayTerm,
                        TipView::OnMessageCallback callback) {
  if (delayTime > 0) {
    co_await engine::WaitForSeconds(delayTime);
    // The view may have been stopped or destroyed during the wait; going on would show it again or
    // use a dead reference.
    if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  }
  view->Active();
  if (displayTerm <= 0) co_return;
  for (;;) {
    // Asks at once, so with a term the text set by Setup is replaced as the view appears: with
    // "a", "b" and a delay of 0.5, "b" is the first one seen.
    view->SetText(callback());
    co_await engine::WaitForSeconds(displayTerm);
    if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  }
}

}  // namespace

void TipView::Awake() { isSetup = false; }

void TipView::Setup(float delayTime, float displayTerm, OnMessageCallback callback) {
  if (!callback) return;
  isSetup = true;
  SetText(callback());
  Inactive();
  engine::Ref<TipView> self(this);
  // Ends when the view is destroyed or stopped.
  auto signal = Ext::Async::CancellableSignal::Create([self] { return !self || !self->isSetup; }, "TipView");
  CoroutineTaskManager::AddTask(RotateTips(self, std::move(signal), delayTime, displayTerm, std::move(callback)));
}

const std::string* TipView::SetText(std::string_view text) {
  if (text.empty()) return nullptr;
  shown_.assign(text);
  if (engine::Text* t = message.get()) t->SetText(shown_);
  return &shown_;
}

void TipView::Stop() {
  isSetup = false;
  Inactive();
}

std::string TipView::Text() const { return shown_; }

}  // namespace gn
