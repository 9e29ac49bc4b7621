/*
 * Fills the option views of the rehearsal start popup and carries a touched toggle to the matching
 * handler in the popup's Params. OnBuild binds the view events and clears each view's isInit;
 * OnRefresh then gives each view its texts and the stored index, and Refresh sets isInit as its
 * last step. From then on a toggle that turns on passes through Listen, DoEvent and the callback
 * made by BindTo to Forward, which reads the index from the toggle's object name. The caution
 * popup is separate: it keeps its tick in DayCheckState and reads it when a button is pressed.
 */
#include "features/select_music/scene/rehearsal_popups.h"

#include <charconv>
#include <string>
#include <utility>

#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "features/select_music/scene/select_music_control.h"
#include "data/locale_control.h"
#include "foundation/debug_x.h"
#include "native/audio/bgm_player.h"
#include "play/session/game_control.h"

namespace gn {

// ---- the option views ----

template <class E>
void RehearsalOptionView::Listen(const Toggles& toggles, E event) {
  const engine::Ref<RehearsalOptionView> self(this);
  for (const engine::Ref<engine::Toggle>& t : toggles) {
    if (!t) continue;
    const engine::Ref<engine::Toggle> toggle = t;
    t->onValueChanged().AddListener([self, toggle, event](bool on) {
      // Moving from toggle "0" to "1" changes both, one off and one on; dropping the off change
      // leaves one event, carrying the object of "1". The isInit test silences the changes that
      // TurnOn makes during the first Refresh.
      if (!self || !toggle || !on || !self->isInit) return;
      self->DoEvent(event, toggle->gameObject());
    });
  }
}

void RehearsalOptionView::TurnOn(const Toggles& toggles, int32_t index) {
  // For two toggles the indexes 0 and 1 pass, while -1 or 2 leaves the toggles as they stand. An
  // empty list fails for each index.
  if (index < 0 || index >= static_cast<int32_t>(toggles.size())) return;
  // SetIsOn tells the listeners, so a quiet placement rests on isInit still being false.
  if (engine::Toggle* t = toggles[static_cast<size_t>(index)].get()) t->SetIsOn(true);
}

void RehearsalOptionView::Put(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// Assigning a fresh record drops the texts of the last refresh. The reference stays good as long
// as the view does, but the next GetParam call clears what it shows.
RehearsalDeckView::Params& RehearsalDeckView::GetParam() { return params_ = Params{}; }
void RehearsalDeckView::Refresh(const Params& p) {
  Put(deckHeader, p.deckHeader);
  Put(deckMy, p.deckMy);
  Put(deckSpecial, p.deckSpecial);
  Put(deckDec, p.deckDec);
  TurnOn(toggles, p.deckIndex);
  // Has to come after TurnOn: set earlier, placing the stored choice would count as a touch, play
  // the sound and store the choice again.
  isInit = true;
}
void RehearsalDeckView::Awake() { Listen(toggles, EVENT::Deck); }
void RehearsalDeckView::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  v(deckHeader, deckMy, deckSpecial, deckDec, toggles);
}

RehearsalBonusView::Params& RehearsalBonusView::GetParam() { return params_ = Params{}; }
void RehearsalBonusView::Refresh(const Params& p) {
  Put(releaseHeader, p.releaseHeader);
  Put(releaseOn, p.releaseOn);
  Put(releaseOff, p.releaseOff);
  Put(birthdayHeader, p.birthdayHeader);
  Put(birthdayOn, p.birthdayOn);
  Put(birthdayOff, p.birthdayOff);
  Put(bonusDec, p.bonusDec);
  TurnOn(releaseToggles, p.releaseIndex);
  TurnOn(birthdayToggles, p.birthdayIndex);
  // One flag covers both groups, so it waits until release and birthday are both placed; set
  // between them, placing the birthday toggle would raise Birthday.
  isInit = true;
}
// Toggles in both groups carry the names "0" and "1", so the event is what tells a release touch
// from a birthday touch.
void RehearsalBonusView::Awake() {
  Listen(releaseToggles, EVENT::Release);
  Listen(birthdayToggles, EVENT::Birthday);
}
void RehearsalBonusView::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  v(releaseHeader, releaseOn, releaseOff, birthdayHeader, birthdayOn, birthdayOff, bonusDec, releaseToggles,
    birthdayToggles);
}

RehearsalSoundEffectView::Params& RehearsalSoundEffectView::GetParam() { return params_ = Params{}; }
void RehearsalSoundEffectView::Refresh(const Params& p) {
  Put(seHeader, p.seHeader);
  Put(seOn, p.seOn);
  Put(seOff, p.seOff);
  TurnOn(toggles, p.seIndex);
  isInit = true;
}
void RehearsalSoundEffectView::Awake() { Listen(toggles, EVENT::SoundEffect); }
void RehearsalSoundEffectView::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  v(seHeader, seOn, seOff, toggles);
}

RehearsalConditionView::Params& RehearsalConditionView::GetParam() { return params_ = Params{}; }
void RehearsalConditionView::Refresh(const Params& p) {
  Put(hudHeader, p.hudHeader);
  Put(hudOn, p.hudOn);
  Put(hudOff, p.hudOff);
  TurnOn(toggles, p.hudIndex);
  isInit = true;
}
void RehearsalConditionView::Awake() { Listen(toggles, EVENT::HUD); }
void RehearsalConditionView::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  v(hudHeader, hudOn, hudOff, toggles);
}

// ---- the caution ----

void RehearsalCautionPopup::OnAwake() {
  Popup::OnAwake();
  // Without a box no listener is added, DayCheckState stays false and a click saves no stamp.
  if (!dayCheck) return;
  const engine::Ref<RehearsalCautionPopup> self(this);
  const engine::Ref<engine::Toggle> box = dayCheck;
  dayCheck->onValueChanged().AddListener([self, box](bool) {
    if (self && box) self->OnValueCahnged(box.get());
  });
}

void RehearsalCautionPopup::OnBuild() {
  Popup::OnBuild();
  const Params* p = GetParam();
  if (DayCheckText) DayCheckText->SetText(p && p->messageList.size() > 1 ? p->messageList[1] : std::string());
  // Each opening starts with the box clear.
  if (dayCheck) dayCheck->SetIsOnWithoutNotify(false);
  // The box was cleared without notifying, so OnValueCahnged did not run and the state must be
  // cleared by hand. Otherwise a tick from an earlier opening could save the stamp under a clear
  // box.
  DayCheckState = false;
}

// The state is read back from the toggle, not taken from the event's bool; a null toggle counts as
// not ticked.
void RehearsalCautionPopup::OnValueCahnged(engine::Toggle* toggle) { DayCheckState = toggle && toggle->isOn(); }

bool RehearsalCautionPopup::OnClickOverride(engine::GameObject*) {
  if (DayCheckState) SelectMusicControl::RehearsalCautionTodayCheckSave();
  return true;
}

void RehearsalCautionPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(dayCheck, DayCheckText);
}

// ---- the rehearsal start popup ----

namespace {

// The touched toggle's object name as its index; a name that is no number
// reaches no handler.
void Forward(RehearsalConfigPopup* popup, const RehearsalConfigPopup::Handler RehearsalConfigPopup::Params::*handler,
             const View::Payload& payload) {
  // The popup hands out its base record, so the cast gives null when it was opened with another
  // kind of Params, and the touch is then dropped.
  auto* params = dynamic_cast<RehearsalConfigPopup::Params*>(popup->GetParam());
  // The pointer form of any_cast returns null for another payload type where the reference form
  // would throw. The held type must be exactly GameObject*, and that pointer may itself be null.
  engine::GameObject* const* go = std::any_cast<engine::GameObject*>(&payload);
  if (!params || !go || !*go) return;
  const std::string& name = (*go)->name();
  int32_t index = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // Both tests are needed: "special" fails to parse, while "1x" parses as 1 but stops before the
  // end of the name. The range is not tested here, so "2" goes on to the handler as 2.
  if (ec != std::errc() || end != name.data() + name.size()) {
    Ext::DebugX::LogError("RehearsalConfigPopup: the toggle \"" + name + "\" is not named by its index");
    return;
  }
  // Calling an empty std::function throws, so an option whose handler was not set is skipped.
  if (const auto& h = params->*handler) h(popup, index);
}

// Binds one view event to one member of Params. What is kept is the pointer to the member, not the
// handler itself, so Forward takes the handler from the record the popup holds at the time of the
// touch.
template <class V, class E>
void BindTo(const engine::Ref<V>& view, E event, RehearsalConfigPopup* popup,
            RehearsalConfigPopup::Handler RehearsalConfigPopup::Params::*handler) {
  if (!view) return;
  const engine::Ref<RehearsalConfigPopup> self(popup);
  view->BindEvent(event, [self, handler](int32_t, View::Payload p) {
    if (self) Forward(self.get(), handler, p);
  });
}

}  // namespace

// ResetInit has to come before the refresh that places the stored choices; a view still marked as
// initialised would raise events for them. The views may be missing: BindTo and the loop both skip
// a null one.
void RehearsalConfigPopup::OnBuild() {
  Popup::OnBuild();
  using P = Params;
  BindTo(DeckView, RehearsalDeckView::EVENT::Deck, this, &P::onEventDeck);
  BindTo(BonusView, RehearsalBonusView::EVENT::Release, this, &P::onEventRelease);
  BindTo(BonusView, RehearsalBonusView::EVENT::Birthday, this, &P::onEventBirthday);
  BindTo(SEView, RehearsalSoundEffectView::EVENT::SoundEffect, this, &P::onEventSoundEffect);
  BindTo(HUDView, RehearsalConditionView::EVENT::HUD, this, &P::onEventHUD);
  // A reopened popup refreshes its views as for the first time.
  for (RehearsalOptionView* view : {static_cast<RehearsalOptionView*>(DeckView.get()),
                                    static_cast<RehearsalOptionView*>(BonusView.get()),
                                    static_cast<RehearsalOptionView*>(SEView.get()),
                                    static_cast<RehearsalOptionView*>(HUDView.get())})
    if (view) view->ResetInit();
}

// Each On... method fills the view's own record and returns a reference to it, which Refresh reads
// straight away, before another GetParam could clear it.
void RehearsalConfigPopup::OnRefresh() {
  Popup::OnRefresh();
  if (RehearsalDeckView* v = DeckView.get()) v->Refresh(OnRehearsalDeck(*v));
  if (RehearsalBonusView* v = BonusView.get()) v->Refresh(OnRehearsalBonus(*v));
  if (RehearsalSoundEffectView* v = SEView.get()) v->Refresh(OnRehearsalSE(*v));
  if (RehearsalConditionView* v = HUDView.get()) v->Refresh(OnRehearsalHUD(*v));
}

namespace {
std::string T(int32_t code) { return LocaleControl::GetString(code); }
int32_t I(auto value) { return static_cast<int32_t>(value); }
}  // namespace

RehearsalDeckView::Params& RehearsalConfigPopup::OnRehearsalDeck(RehearsalDeckView& view) {
  RehearsalDeckView::Params& p = view.GetParam();
  p.deckHeader = T(52015003);
  p.deckMy = T(52015004);
  p.deckSpecial = T(52015005);
  p.deckDec = T(52015006);
  // The enum value serves directly as the toggle index, so the enum's order and the toggles' order
  // have to agree: SPECIAL must turn on toggle 1.
  p.deckIndex = I(GameControl::SelectedRehearsalDeck());
  return p;
}

RehearsalBonusView::Params& RehearsalConfigPopup::OnRehearsalBonus(RehearsalBonusView& view) {
  RehearsalBonusView::Params& p = view.GetParam();
  p.releaseHeader = T(52015007);
  p.birthdayHeader = T(52015008);
  // Release and birthday share the same two texts for their on and off toggles.
  p.releaseOn = p.birthdayOn = T(52015016);
  p.releaseOff = p.birthdayOff = T(52015017);
  p.bonusDec = T(52015025);
  p.releaseIndex = I(GameControl::SelectedRehearsalRelease());
  p.birthdayIndex = I(GameControl::SelectedRehearsalBirthday());
  return p;
}

RehearsalSoundEffectView::Params& RehearsalConfigPopup::OnRehearsalSE(RehearsalSoundEffectView& view) {
  RehearsalSoundEffectView::Params& p = view.GetParam();
  p.seHeader = T(52015009);
  p.seOn = T(52015016);
  p.seOff = T(52015017);
  // Toggle 0 is the ON side, so the flag is turned round: sound on gives 0, sound off gives 1. It
  // is read from the player, not from the login setting.
  p.seIndex = BgmPlayer::IsEffectSound() ? 0 : 1;
  return p;
}

RehearsalConditionView::Params& RehearsalConfigPopup::OnRehearsalHUD(RehearsalConditionView& view) {
  RehearsalConditionView::Params& p = view.GetParam();
  p.hudHeader = T(52015010);
  p.hudOn = T(52015016);
  p.hudOff = T(52015017);
  p.hudIndex = I(GameControl::SelectedRehearsalHUD());
  return p;
}

void RehearsalConfigPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(DeckView, BonusView, SEView, HUDView);
}

}  // namespace gn
