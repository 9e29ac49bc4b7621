/*
 * Runs an ad as a chain of callbacks that share one Flow through a shared_ptr, so it lives as long
 * as a step still holds it. ADAssist::Open builds the Flow, waits for the next frame and branches
 * by kind; the branches load and show through ADControl and end in Flow::Complete. A step that
 * pauses the music or raises the indicator has to be matched on the way out, because dropping a
 * Flow undoes neither. The two reward claims use no Flow: they ask the server and pass a good
 * answer to ShowRewards.
 */
#include "services/ad/ad_assist.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/home_bar_control.h"
#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/command/game.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/log/logger.h"
#include "engine/tasks/task.h"
#include "features/reward/provide_control.h"
#include "foundation/coroutine_task_manager.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"
#include "services/ad/ad_control.h"
#include "services/ad/vamp_control.h"

namespace gn {
namespace {

using Flag = std::function<void(bool)>;

// The function is shared with NextFrame, which runs it itself when the task is refused. Whoever
// runs it empties it first, so it cannot run twice.
engine::Task CallNextFrame(std::shared_ptr<std::function<void()>> g) {
  co_await engine::NextFrame{};
  if (*g) std::exchange(*g, nullptr)();
}

// Runs `f` on the next frame; without a task host at once rather than never.
void NextFrame(std::function<void()> f) {
  auto g = std::make_shared<std::function<void()>>(std::move(f));
  if (!CoroutineTaskManager::AddTask(CallNextFrame(g)) && *g) std::exchange(*g, nullptr)();
}

// One running flow: its callback is called once, then dropped.
struct Flow {
  ADType type = ADType::None;
  int32_t popupCode = 0;
  Flag callback;
  bool indicator = false;
  bool ready = false;

  void Complete(bool result) {
    // Emptied before the call, so a second Complete, even one made from inside the callback, does
    // nothing.
    if (callback) std::exchange(callback, nullptr)(result);
  }
  void IndicatorOn() {
    indicator = true;
    LoadingIndicator::Active();
  }
  void IndicatorOff() {
    // Only a flow that raised the indicator lowers it, and only once, since other flows and the
    // claims use the same one.
    if (std::exchange(indicator, false)) LoadingIndicator::Complete();
  }
};
using FlowPtr = std::shared_ptr<Flow>;

// The video service's load log, then the failure with the stack here.
void ReportFailure() {
  const AdCrashReporter& reporter = ADControl::CrashReporter();
  reporter.log(VAMPControl::LoadInfo());
  reporter.record(AdException(VAMPControl::GetErrorMessage(), engine::Logger::CaptureStackTrace()));
}

void FailWithNotice(const FlowPtr& f) {
  ReportFailure();
  // Both buttons lead to false, and the caller hears it only when the popup is answered.
  ViewControl::OpenLocalePopup(ADAssist::kVideoErrorPopup, [f](bool) { f->Complete(false); });
}

// ---- the rewarded video

void ShowVideo(const FlowPtr& f) {
  ADControl::ShowRewardVideo(f->type, [f](GoogleMobileAdsScript::AD_RESULT result) {
    // Ends the pause made in LoadVideo, whatever the result.
    BgmPlayer::ResumeAll(false);
    switch (result) {
      case GoogleMobileAdsScript::AD_RESULT::SUCCESS:
        HomeBarControl::Hide();
        return f->Complete(true);
      // Answers false without the popup or a crash report, unlike the failures below.
      case GoogleMobileAdsScript::AD_RESULT::NOT_READY: return f->Complete(false);
      default: return FailWithNotice(f);
    }
  });
}

void LoadVideo(const FlowPtr& f) {
  f->IndicatorOn();
  ADControl::RequestRewardVideo(f->type, [f](bool loaded) {
    BgmPlayer::PauseAll();
    f->IndicatorOff();
    if (loaded) return ShowVideo(f);
    BgmPlayer::ResumeAll(false);
    FailWithNotice(f);
  });
}

void Confirm(const FlowPtr& f) {
  // The record's first message; the lobby's and the mail box's name the
  // cool-down hours in it.
  const bool hours = f->type == ADType::Lobby || f->type == ADType::Message;
  // Built only to get the message with the hours filled in. Without parameters the message stays
  // empty.
  const auto params = ViewControl::MakeSimplePopupParam(
      f->popupCode, hours ? std::to_string(ADControl::GetCoolTimeHour(f->type)) : std::string());
  const std::string message = params ? params->message : std::string();
  ViewControl::OpenLocalePopup(f->popupCode, message, [f](bool accepted) {
    // Whichever button: the cool-down starts now.
    ADControl::SetLastOpenTimeMs(f->type, TimeControl::CurrentTimeMs());
    if (!accepted) return f->Complete(false);
    // A cancelled birth date leads back to the confirmation, whose next answer sets the
    // cool-down's start again.
    ViewControl::OpenDateOfBirthPopup([f] { LoadVideo(f); }, [f] { Confirm(f); });
  });
}

// ---- the offerwall and the announcement

void ShowAgain(const engine::Ref<Popup>& popup) {
  // The reference may be empty, as it is by default in Open; then nothing is shown.
  if (Popup* p = popup.get()) p->Show();
}

void RequestOfferwall(const FlowPtr& f) {
  f->IndicatorOn();
  ADControl::RequestOfferwall([f](bool content) {
    BgmPlayer::PauseAll();
    if (!content) {
      BgmPlayer::ResumeAll(false);
      f->IndicatorOff();
      return f->Complete(false);
    }
    // The content's ready answer only ends the indicator; the flow answers
    // once, when the content is dismissed (or could not be shown).
    ADControl::ShowOfferwall([f](bool answer) {
      f->IndicatorOff();
      // Answers true then false: the first sets ready and returns, the second completes with true.
      // A lone false finds ready unset, so the music resumes here and the flow completes with
      // false.
      if (answer && !f->ready) {
        f->ready = true;
        return;
      }
      if (!f->ready) BgmPlayer::ResumeAll(false);  // the dismissal resumes the music itself
      f->Complete(f->ready);
    });
  });
}

void OpenOfferwall(const FlowPtr& f, engine::Ref<Popup> popup) {
  ViewControl::OpenDateOfBirthPopup(
      [f, popup] {
        ShowAgain(popup);
        RequestOfferwall(f);
      },
      [f, popup] {
        ShowAgain(popup);
        f->Complete(false);
      });
}

void OpenAnnouncement(const FlowPtr& f) {
  f->IndicatorOn();
  ADControl::RequestAnnouncement([f](bool content) {
    if (!content) {
      f->IndicatorOff();
      return f->Complete(false);
    }
    // The show's own answer is not read: once there was content, the flow ends with true.
    ADControl::ShowAnnouncement([f](bool) {
      f->IndicatorOff();
      f->Complete(true);
    });
  });
}

// ---- the rewards

ProvideControl::Param RewardTexts() {
  ProvideControl::Param p;
  p.type = ProvideControl::TYPE::All;
  p.icon = LocaleControl::GetString(21700222);
  p.title = LocaleControl::GetString(21700220);
  p.message = LocaleControl::GetString(15);
  p.btnOkText = LocaleControl::GetString(21700221);
  return p;
}

void ShowRewards(const std::vector<ProvideControl::Data>& list, const std::string& tag, Flag then) {
  ProvideControl::Clear();
  ProvideControl::AddRewards(list, tag, -1);
  ProvideControl::Open(RewardTexts(), std::move(then), tag);
}

}  // namespace

void ADAssist::Open(ADType type, int32_t popupCode, std::function<void(bool)> callback, engine::Ref<Popup> popup) {
  auto f = std::make_shared<Flow>();
  f->type = type;
  f->popupCode = popupCode;
  // The callback is handed over only when the flow starts; the lambda is mutable so that it can be
  // moved out instead of copied.
  NextFrame([f, callback = std::move(callback), popup]() mutable {
    f->callback = std::move(callback);
    if (f->type == ADType::Offerwall) return OpenOfferwall(f, popup);
    if (f->type == ADType::Announcement) return OpenAnnouncement(f);
    Confirm(f);
  });
}

void ADAssist::GetAdReward(ADType type, std::function<void()> callback) {
  auto once = std::make_shared<std::function<void()>>(std::move(callback));
  // Copies of done go into the nested callbacks but share one function, so only the first call
  // reaches the caller.
  auto done = [once] {
    if (*once) std::exchange(*once, nullptr)();
  };
  LoadingIndicator::Active();
  ADControl::ProvideAdminReward(type, [done](int32_t code, std::vector<ProvideControl::Data> list) {
    LoadingIndicator::Complete();
    // A failed claim shows the server's own error; the flow still ends.
    if (code != 1000) return done();
    ShowRewards(list, kAdminRewardTag, [done](bool use) {
      if (use) {
        SoundFx::Play(AssetControl::SOUND_SELECT);
        // Starts a separate offerwall flow without a callback; done follows at once and does not
        // wait for that flow to end.
        Open(ADType::Offerwall, 0, {});
      }
      done();
    });
  });
}

void ADAssist::GetAdRewardResult(std::function<void()> callback) {
  auto once = std::make_shared<std::function<void()>>(std::move(callback));
  auto done = [once] {
    if (*once) std::exchange(*once, nullptr)();
  };
  LoadingIndicator::Active();
  Game::provideRewardAgain(
      [done](const Game::Handle& h, const auto& list) {
        LoadingIndicator::Complete();
        // A missing handle, a failed answer and a success without a list all end the claim with no
        // popup.
        if (!(h && h->isSucceed() && list)) return done();
        ShowRewards(ProvideControl::CreateList(*list), "", [done](bool) { done(); });
      },
      GameControl::TransactionID());
}

void ADAssist::DestroyRewardVideo() { ADControl::DestroyRewardVideo(); }

}  // namespace gn
