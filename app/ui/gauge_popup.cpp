/*
 * OnBuild puts the popup in its filling state and starts a task that asks the caller's reader for
 * progress at the end of each frame. The task ends when the popup is gone or closed, or when the
 * fill reaches 1, which leads to Complete. Without a reader the gauge is hidden and no task runs.
 */
#include "app/ui/gauge_popup.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {

void GaugePopup::Result::Clear() {
  Popup::Result::Clear();
  isComplete = false;
}

bool GaugePopup::GaugeVisible() const {
  engine::GameObject* base = gaugeBase.get();
  return base && base->activeSelf();
}

void GaugePopup::SetGaugeVisible(bool visible) {
  if (engine::GameObject* base = gaugeBase.get()) base->SetActive(visible);
}

float GaugePopup::GaugeFill() const {
  engine::Image* image = gauge.get();
  return image ? image->fillAmount() : 0;
}

void GaugePopup::OnBuild() {
  Popup::OnBuild();
  SetBtnCancelVisible(true);
  SetBtnOkVisible(false);
  // Null when the parameters are absent or of another type; the popup then opens without a gauge
  // and leaves the tip line alone.
  auto* p = dynamic_cast<Params*>(GetParam());
  // A reopened popup follows its new reader only.
  if (progressTask_) CoroutineTaskManager::RemoveTask(progressTask_);
  progressTask_ = {};
  if (p && p->progressCallback) {
    SetGaugeVisible(true);
    // The first reading comes at the end of a frame, so the bar is emptied now and does not show
    // the fill of an earlier opening.
    if (engine::Image* image = gauge.get()) image->SetFillAmount(0);
    progressTask_ = CoroutineTaskManager::AddTask(FollowProgress(this, p->progressCallback));
  } else {
    SetGaugeVisible(false);
  }
  if (TipView* tip = tipView.get(); tip && p) tip->Setup(p->delayTime, p->displayTerm, p->delegateTipMessage);
}

// Static, with both arguments taken by value, so the coroutine keeps its own copy of the reader
// and does not depend on the popup or its parameters staying alive between frames.
engine::Task GaugePopup::FollowProgress(engine::Ref<GaugePopup> popup, ProgressCallback callback) {
  for (;;) {
    co_await engine::EndOfFrame{};
    GaugePopup* pop = popup.get();
    // Tested after each wait and before the reader is called, so a closed popup's reader is not
    // asked again.
    if (!pop || !pop->IsOpened()) co_return;
    const float fill = std::clamp(callback(pop), 0.0f, 1.0f);
    if (engine::Image* image = pop->gauge.get()) image->SetFillAmount(fill);
    if (fill >= 1) {
      pop->Complete();
      co_return;
    }
  }
}

void GaugePopup::Complete() {
  if (const Popup::Params* p = GetParam()) {
    SetIconName(p->icon);
    SetTitleString(p->title);
    SetMessageString(0, p->message);
  }
  SetBtnCancelVisible(false);
  SetBtnOkVisible(true);
}

}  // namespace gn
