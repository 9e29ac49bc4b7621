#pragma once
// The rehearsal popups of the music selection: the caution shown before the
// first switch to rehearsal of a day, with its "not again today" box, and the
// rehearsal start popup with its four option views (deck, bonuses, effect
// sounds, HUD). Each option view holds two toggles named "0" (MY or ON) and
// "1" (SPECIAL or OFF) and raises its event with the toggle that turned on,
// never during its first refresh.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {

class RehearsalOptionView : public engine::ComponentOf<RehearsalOptionView, View> {
 public:
  using View::Refresh;
  using Toggles = std::vector<engine::Ref<engine::Toggle>>;
  bool IsInit() const { return isInit; }
  // Makes the next refresh count as the first (a reopened popup).
  void ResetInit() { isInit = false; }

 protected:
  // Raises `event` with the toggle's object when it turned on after the
  // first refresh.
  template <class E>
  void Listen(const Toggles& toggles, E event);
  // The toggle at the index on, when there is one.
  static void TurnOn(const Toggles& toggles, int32_t index);
  static void Put(const engine::Ref<engine::Text>& text, const std::string& value);
  bool isInit = false;
};

class RehearsalDeckView : public engine::ComponentOf<RehearsalDeckView, RehearsalOptionView> {
 public:
  enum class EVENT : int32_t { Deck = 0 };
  struct Params {
    std::string deckHeader, deckMy, deckSpecial, deckDec;
    int32_t deckIndex = 0;
  };
  // The view's own record, its texts and index cleared.
  Params& GetParam();
  void Refresh(const Params& p);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> deckHeader, deckMy, deckSpecial, deckDec;
  Toggles toggles;

 private:
  Params params_;
};

class RehearsalBonusView : public engine::ComponentOf<RehearsalBonusView, RehearsalOptionView> {
 public:
  enum class EVENT : int32_t { Release = 0, Birthday = 1 };
  struct Params {
    std::string releaseHeader, releaseOn, releaseOff, birthdayHeader, birthdayOn, birthdayOff, bonusDec;
    int32_t releaseIndex = 0, birthdayIndex = 0;
  };
  Params& GetParam();
  void Refresh(const Params& p);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> releaseHeader, releaseOn, releaseOff, birthdayHeader, birthdayOn, birthdayOff, bonusDec;
  Toggles releaseToggles, birthdayToggles;

 private:
  Params params_;
};

class RehearsalSoundEffectView : public engine::ComponentOf<RehearsalSoundEffectView, RehearsalOptionView> {
 public:
  enum class EVENT : int32_t { SoundEffect = 0 };
  struct Params {
    std::string seHeader, seOn, seOff;
    int32_t seIndex = 0;
  };
  Params& GetParam();
  void Refresh(const Params& p);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> seHeader, seOn, seOff;
  Toggles toggles;

 private:
  Params params_;
};

class RehearsalConditionView : public engine::ComponentOf<RehearsalConditionView, RehearsalOptionView> {
 public:
  enum class EVENT : int32_t { HUD = 0 };
  struct Params {
    std::string hudHeader, hudOn, hudOff;
    int32_t hudIndex = 0;
  };
  Params& GetParam();
  void Refresh(const Params& p);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> hudHeader, hudOn, hudOff;
  Toggles toggles;

 private:
  Params params_;
};

// The caution before switching to rehearsal: icon, title, the body (message
// line 0), the check box labelled with message line 1, Cancel and OK. Any
// button pressed while the box is ticked saves today's stamp.
class RehearsalCautionPopup : public engine::ComponentOf<RehearsalCautionPopup, Popup> {
 public:
  static constexpr const char* kName = "Custom/Popup_Rehearsal_Caution";

  void OnAwake() override;
  void OnBuild() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void OnValueCahnged(engine::Toggle* toggle);
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Toggle> dayCheck;
  engine::Ref<engine::Text> DayCheckText;
  bool DayCheckState = false;
};

// The rehearsal start popup: the four option views between the title and
// Cancel / OK. Every touched option goes at once to its handler with the
// toggle's index.
class RehearsalConfigPopup : public engine::ComponentOf<RehearsalConfigPopup, Popup> {
 public:
  static constexpr const char* kName = "Custom/Popup_Rehearsal_Config";
  using Handler = std::function<void(RehearsalConfigPopup*, int32_t)>;
  struct Params : Popup::Params {
    Handler onEventDeck, onEventRelease, onEventBirthday, onEventSoundEffect, onEventHUD;
  };

  void OnBuild() override;
  void OnRefresh() override;
  RehearsalDeckView::Params& OnRehearsalDeck(RehearsalDeckView& view);
  RehearsalBonusView::Params& OnRehearsalBonus(RehearsalBonusView& view);
  RehearsalSoundEffectView::Params& OnRehearsalSE(RehearsalSoundEffectView& view);
  RehearsalConditionView::Params& OnRehearsalHUD(RehearsalConditionView& view);
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<RehearsalDeckView> DeckView;
  engine::Ref<RehearsalBonusView> BonusView;
  engine::Ref<RehearsalSoundEffectView> SEView;
  engine::Ref<RehearsalConditionView> HUDView;
};

// Registers both popups' templates under their names.
void RegisterRehearsalTemplates();

}  // namespace gn
