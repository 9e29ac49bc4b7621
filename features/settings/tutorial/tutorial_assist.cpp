/*
 * Leads the player from the first play to the end of the tutorial as a chain of callbacks, one
 * flow at a time, over a single static state. Open reports the play; then the flow either ends for
 * the media download or goes on through the chooser, a second report, the reward popup and the
 * account question. The server answers and popup callbacks compare the generation they captured
 * with the current one, so those of a closed or replaced flow are dropped. A flow ends through
 * Complete, whereas Close discards the callback without calling it.
 */
#include "features/settings/tutorial/tutorial_assist.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "client/model/grant_records.h"
#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_control.h"
#include "features/reward/provide_control.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

struct State {
  bool running = false;
  uint64_t generation = 0;  // a newer Open or Close leaves the older flow's answers unheard
  TutorialAssist::CompleteCallback completeCallback;
};

State& S() {
  static State state;
  return state;
}

// The running flag is cleared and the callback taken out before it is called. A callback that
// opens the tutorial again therefore starts a clean flow, and its new callback is not wiped
// afterwards.
void Complete(bool isReset) {
  State& s = S();
  s.running = false;
  if (auto callback = std::exchange(s.completeCallback, nullptr)) callback(isReset);
}

// Reports a step under the loading indicator; the handler hears the answer
// only while this flow is still the running one.
void RequestTutorialStepComplete(TutorialStep step, std::function<void(const TutorialControl::Grants&)> handler) {
  const uint64_t generation = S().generation;
  LoadingIndicator::Active();
  TutorialControl::TutorialStepComplete(
      static_cast<int32_t>(step), [generation, handler = std::move(handler)](int32_t, const TutorialControl::Grants& grants) {
        // The indicator is taken down before the check for a stale flow. In the other order, an
        // answer arriving after Close would leave it on the screen.
        LoadingIndicator::Complete();
        if (S().generation != generation || !S().running) return;
        handler(grants);
      });
}

// A report the server refused: the step stays as it was, the back key is
// free again and the lobby goes on; its next opening reports again.
void Refused() {
  SceneControl::SetIsTutorialBackbuttonLock(false);
  Complete(false);
}

// Reports the profile step a second time and undoes the device's state only once the server has
// accepted. On a refusal nothing is undone and the flow ends with isReset false.
void Cancelled() {
  RequestTutorialStepComplete(TutorialStep::PROFILE_SETTING, [](const TutorialControl::Grants& grants) {
    if (!grants) return Refused();
    // Undo the tutorial on the device: the title signs in afresh as a guest.
    TutorialControl::SetStep(static_cast<int32_t>(TutorialStep::NONE));
    UserControl::SetNicknameChanger(UserControl::NicknameChanger() + 1);
    UserControl::SetProfileCode(-1);
    Storage<int64_t, Card>::Clear();
    InventoryControl::Open();
    CardBookControl::Clear();
    // Set before Complete, because the callback may go to the title at once and the flag has to be
    // in place by then.
    LoginControl::SetResetCard(true);
    Complete(true);
  });
}

void OpenAccountConfirmPopup() {
  auto p = std::make_shared<Popup::Params>();
  p->icon = LocaleControl::GetString(20801001);
  p->title = LocaleControl::GetString(20802001);
  p->btnOkText = LocaleControl::GetString(20804001);
  if (LoginControl::SNSPlatform() != SNSPlatformType::NONE) {
    p->message = LocaleControl::GetString(20803002);
    p->backBtnIsOk = true;
  } else {
    // A cancel text is given just to a guest. For a linked account the back key counts as OK, so
    // that player is offered no way into Cancelled.
    p->message = LocaleControl::GetString(20803001);
    p->btnCancelText = LocaleControl::GetString(20804002);
  }
  const uint64_t generation = S().generation;
  ViewControl::OpenNoticePopup(std::move(p), [generation](bool ok) {
    if (S().generation != generation || !S().running) return;
    if (!ok) return Cancelled();
    TrackingControl::SetCustomCohort(2, "Member");
    TrackingControl::TrackAdjustEvent(TrackingControl::AdjustEvent::CompleteTutorial);
    LoginControl::SetIsCreatedNow(true);
    Complete(false);
  });
}

void OpenChangeProfilePopup() {
  const uint64_t generation = S().generation;
  auto onChosen = [generation] {
    if (S().generation != generation || !S().running) return;
    RequestTutorialStepComplete(TutorialStep::PROFILE_SETTING, [](const TutorialControl::Grants& grants) {
      if (!grants) return Refused();
      // The step is stored before the reward and the account question are shown. If the flow is
      // closed during either, the tutorial already counts as completed, and the next Open ends at
      // once.
      TutorialControl::SetStep(static_cast<int32_t>(TutorialStep::PROFILE_SETTING));
      // Rewards left from an earlier use are removed first, so the popup shows the grants of this
      // step alone.
      ProvideControl::Clear();
      ProvideControl::AddRewards(*grants, TutorialAssist::kRewardTag, -1);
      ProvideControl::Param param;
      param.type = ProvideControl::TYPE::Card;
      param.icon = LocaleControl::GetString(120101001);
      param.title = LocaleControl::GetString(120102001);
      param.message = LocaleControl::GetString(15);
      param.okText = LocaleControl::GetString(120104001);
      const uint64_t now = S().generation;
      ProvideControl::Open(
          std::move(param),
          [now](bool) {
            if (S().generation == now && S().running) OpenAccountConfirmPopup();
          },
          TutorialAssist::kRewardTag);
    });
  };
  // With no chooser installed the step is reported straight away, as if the player had already
  // chosen.
  if (TutorialAssist::OpenChangeGroup)
    TutorialAssist::OpenChangeGroup(false, onChosen);
  else
    onChosen();
}

}  // namespace

std::function<void(bool, std::function<void()>)> TutorialAssist::OpenChangeGroup;

bool TutorialAssist::IsRunning() { return S().running; }

void TutorialAssist::Open(CompleteCallback callback) {
  State& s = S();
  if (s.running) {
    // The generation moves on before the earlier caller is told, so the old flow's pending answers
    // are already stale while that callback runs.
    ++s.generation;
    Complete(false);
  }
  ++s.generation;
  s.running = true;
  s.completeCallback = std::move(callback);
  // For a completed player the callback runs before Open returns, and no request is sent.
  if (TutorialControl::IsCompleted()) return Complete(false);

  RequestTutorialStepComplete(TutorialStep::AUTOSYNC_PLAY, [](const TutorialControl::Grants& grants) {
    if (!grants) return Refused();
    TutorialControl::SetStep(static_cast<int32_t>(TutorialStep::AUTOSYNC_PLAY));
    SceneControl::SetIsTutorialBackbuttonLock(false);
    if (MediaDownload::IsResourceDownloadComplete()) return OpenChangeProfilePopup();
    // The title downloads the media first, then the lobby runs this again.
    if (!NetworkControl::IsTapjoyTutorialFinish())
      TrackingControl::TrackEvent("08_connecting", "7_EndTutorial", 1);
    AssetControl::SetIsReturnTitle(true);
    Complete(true);
  });
}

void TutorialAssist::Close() {
  State& s = S();
  ++s.generation;
  s.running = false;
  s.completeCallback = nullptr;
}

}  // namespace gn
