/*
 * Decides what a touch on the mode switch leads to and builds the records for the caution and the
 * rehearsal start popup. Setup shows the stored mode and attaches OnChangeStart, which refuses the
 * change, asks through the caution or goes straight to the fade. The answer returns to the switch
 * through carryOut: false leaves the mode, true changes it. The start popup takes no part in this;
 * its handlers write to GameControl and LoginControl at the touch, without waiting for the popup's
 * result.
 */
#include "features/select_music/scene/rehearsal_settings.h"

#include <utility>

#include "app/ui/fade.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "features/account/login/login_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "play/session/game_control.h"

namespace gn {

namespace {
const engine::Color kBlack{0, 0, 0, 1};

// The fade and the task's first wait use the same kFadeSeconds, so carryOut runs when the cover
// has closed. With a shorter wait the change would show through the half-closed cover.
void FadeAndSwitch(RehearsalToggle::Continuation carryOut) {
  Fade::Out(kBlack, RehearsalSettings::kFadeSeconds);
  CoroutineTaskManager::AddTask(RehearsalSettings::RehearsalFade(std::move(carryOut)));
}

std::shared_ptr<Popup::Params> CautionParams(const LocalePopupControlData& record) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = record.Icon();
  p->title = record.Title();
  p->messageList = {record.GetMessage(0), record.GetMessage(1)};
  p->btnCancelText = record.GetButton(0);
  p->btnOkText = record.GetButton(1);
  return p;
}
}  // namespace

void RehearsalSettings::Setup(RehearsalToggle& toggle, Hooks hooks) {
  // On stands for standard, so the rehearsal flag is negated: rehearsal mode true shows the switch
  // off.
  toggle.Setup(!GameControl::RehearsalModeState(), "", "");
  const engine::Ref<RehearsalToggle> self(&toggle);
  // Both lambdas keep their own copy of the hooks, so whatever the hooks capture must live as long
  // as the switch can call them.
  toggle.onValueChangedStart = [self, hooks](bool isOn, RehearsalToggle::Continuation carryOut) {
    if (self) OnChangeStart(*self, hooks, isOn, std::move(carryOut));
  };
  toggle.onValueChanged = [hooks](bool isOn) {
    if (hooks.onChanged) hooks.onChanged(isOn);
  };
}

void RehearsalSettings::OnChangeStart(RehearsalToggle& toggle, const Hooks& hooks, bool isOn,
                                      RehearsalToggle::Continuation carryOut) {
  if (hooks.isCoolTime && hooks.isCoolTime()) {
    // isOn is the requested state, so its opposite is the one to return to: a touch on standard
    // asks for false, and the switch is set back to true.
    toggle.SetSwitch(!isOn);
    return carryOut(false);
  }
  // Going to standard needs no caution, and the day stamp is looked up just for the way to
  // rehearsal.
  if (isOn || SelectMusicControl::RehearsalCautionSameTodayCheck()) return FadeAndSwitch(std::move(carryOut));
  const LocalePopupControlData* record = LocalePopupControl::Find(kCautionPopupCode);
  if (!record) {
    Ext::DebugX::LogWarning("RehearsalSettings: no caution popup text; the switch goes without the caution");
    return FadeAndSwitch(std::move(carryOut));
  }
  ViewControl::OpenPopup(
      RehearsalCautionPopup::kName, CautionParams(*record),
      [carryOut = std::move(carryOut)](Popup*, Popup::Result& result) {
        // Cancel ends here without a fade. The answer comes after OnChangeStart has returned,
        // which is why the lambda owns the continuation.
        if (!result.isOk) return carryOut(false);
        FadeAndSwitch(carryOut);
      },
      {}, true);
}

// The continuation is taken by value so that it lives in the coroutine's frame across the waits; a
// reference could dangle after the first one. Counted from the start, carryOut runs at 0.3 s, the
// cover begins to lift at 0.6 s and is gone at 0.9 s.
engine::Task RehearsalSettings::RehearsalFade(RehearsalToggle::Continuation carryOut) {
  co_await engine::WaitForSeconds(kFadeSeconds);
  if (carryOut) carryOut(true);
  co_await engine::WaitForSeconds(kFadeSeconds);
  Fade::In(kBlack, kFadeSeconds);
}

std::shared_ptr<RehearsalConfigPopup::Params> RehearsalSettings::ConfigParams(Sound playSound) {
  auto p = std::make_shared<RehearsalConfigPopup::Params>();
  p->icon = LocaleControl::GetString(123301001);
  p->title = LocaleControl::GetString(52015000);
  p->btnCancelText = LocaleControl::GetString(52015019);
  p->btnOkText = LocaleControl::GetString(52015018);
  // Copied into each handler, so the sound outlives this call. An empty playSound is allowed and
  // leaves the options silent.
  auto sound = [playSound] {
    if (playSound) playSound(AssetControl::SOUND_SELECT);
  };
  p->onEventDeck = [sound](RehearsalConfigPopup*, int32_t index) {
    // The sound comes before the index is looked at, so an index such as 2 is heard but stores
    // nothing. The same holds for the other handlers.
    sound();
    if (index == 1) GameControl::SetSelectedRehearsalDeck(RehearsalDeck::SPECIAL);
    if (index == 0) GameControl::SetSelectedRehearsalDeck(RehearsalDeck::MY);
  };
  p->onEventRelease = [sound](RehearsalConfigPopup*, int32_t index) {
    sound();
    if (index == 1) GameControl::SetSelectedRehearsalRelease(RehearsalRelease::RELEASE_OFF);
    if (index == 0) GameControl::SetSelectedRehearsalRelease(RehearsalRelease::RELEASE_ON);
  };
  p->onEventBirthday = [sound](RehearsalConfigPopup*, int32_t index) {
    sound();
    if (index == 1) GameControl::SetSelectedRehearsalBirthday(RehearsalBirthday::BIRTHDAY_OFF);
    if (index == 0) GameControl::SetSelectedRehearsalBirthday(RehearsalBirthday::BIRTHDAY_ON);
  };
  // The game-wide effect-sound switch, applied to the player at once.
  p->onEventSoundEffect = [sound](RehearsalConfigPopup*, int32_t index) {
    sound();
    if (index == 1) LoginControl::SetIsPlayEffectSound(false);
    if (index == 0) LoginControl::SetIsPlayEffectSound(true);
    // Has to follow the store above, since it passes the stored choice on to the player.
    // OnRehearsalSE reads the player, so the next opening shows what was applied here.
    LoginControl::SetEffectSound();
  };
  p->onEventHUD = [sound](RehearsalConfigPopup*, int32_t index) {
    sound();
    if (index == 1) GameControl::SetSelectedRehearsalHUD(RehearsalHUD::HUD_OFF);
    if (index == 0) GameControl::SetSelectedRehearsalHUD(RehearsalHUD::HUD_ON);
  };
  return p;
}

void RehearsalSettings::OpenConfig(Sound playSound, std::function<void(bool ok)> done) {
  ViewControl::OpenPopup(
      RehearsalConfigPopup::kName, ConfigParams(std::move(playSound)),
      [done = std::move(done)](Popup*, Popup::Result& result) {
        // The result tells just how the popup closed; the choices are already stored, so false
        // does not undo them.
        if (done) done(result.isOk);
      },
      {}, true);
}

}  // namespace gn
