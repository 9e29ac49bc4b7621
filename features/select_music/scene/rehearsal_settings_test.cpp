// The rehearsal settings as the music selection uses them: the mode switch
// with its caution and fade, and the rehearsal start popup storing every
// choice at once. Real popups from their templates over the persistent UI,
// the sample content's texts, 0.1 s a frame.

#include "features/select_music/scene/rehearsal_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/fade.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_popup_control.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_test_support.h"
#include "features/select_music/scene/select_music_control.h"
#include "foundation/coroutine_task_manager.h"
#include "native/audio/bgm_player.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using SMC = SelectMusicControl;

// Drives a real switch through RehearsalSettings with hooks in place of the music selection's
// screen. told_ collects each state given to onChanged, and coolTime_ is read at each touch, so a
// test can set it after SetUp.
class RehearsalTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    // Destroys the old engine before the new one is built; assigning alone would construct the
    // second while the first still lived.
    engine_.reset();
    // At this rate kFadeSeconds, 0.3 s, is three frames, which the frame counts in the tests build
    // on.
    engine_ = std::make_unique<engine::ManualEngine>(10);  // 0.1 s a frame
    // Runs the task that FadeAndSwitch adds; without it the wait would not end and the switch
    // would stay undecided.
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    RegisterRehearsalTemplates();
    CreatePersistentUI();
    cardtest::Locales(cardtest::ContentTable("LocaleData"));
    cardtest::OpenTable<int32_t, LocalePopupData>(cardtest::ContentTable("LocalePopupData"),
                                                  +[](const LocalePopupData& v) { return v.code32; },
                                                  "LocalePopupData");
    LocalePopupControl::Open();
    SMC::Open(SMC::OPTION::Music, 1, std::nullopt);
    // Must come before Setup below, which takes the switch's first state from the stored mode.
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    LoginControl::SetIsPlayEffectSound(true);
    LoginControl::SetEffectSound();
    // The switch is a copy of a template, as on the music selection's screen.
    engine::Resources::RegisterTemplate("Test/RehearsalSwitch", [](engine::GameObject& root) {
      engine::ui::MakeCanvasRoot(root);
      std::vector<engine::Ref<engine::GameObject>> standard, rehearsal;
      MakeRehearsalToggle(root, engine::ui::Place::Center({190, 44}), standard, rehearsal);
    });
    engine::GameObject* made = engine::Object::Instantiate(engine::Resources::Load("Test/RehearsalSwitch"));
    made->SetActive(true);
    toggle_ = made->GetComponentInChildren<RehearsalToggle>(true);
    ASSERT_NE(toggle_, nullptr);
    RehearsalSettings::Hooks hooks;
    hooks.isCoolTime = [this] { return coolTime_; };
    // RehearsalSettings itself does not store the mode, so this hook does. Without it
    // SelectedRehearsal would stay STANDARD after a switch that went through.
    hooks.onChanged = [this](bool isOn) {
      told_.push_back(isOn);
      GameControl::SetSelectedRehearsal(isOn ? Rehearsal::STANDARD : Rehearsal::REHEARSAL);
    };
    RehearsalSettings::Setup(*toggle_, hooks);
    Frame();
  }
  void TearDown() override {
    Popup::CloseAll(true);
    Popup::Purge();
    Fade::Purge();
    SMC::Close();
    LocalePopupControl::Close();
    // The mode is static state and would pass into the next test.
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    CardWorld::TearDown();
  }
  void Frame(int n = 1) { engine_->RunFrames(n); }
  // Matches on a part of the name, so "Rehearsal_Caution" finds the popup made from
  // "Custom/Popup_Rehearsal_Caution". Null means that no such popup is open, which the tests use
  // as a check of its own.
  static Popup* Shown(const char* name) {
    for (Popup* p : Popup::Opened())
      if (p->gameObject()->name().find(name) != std::string::npos) return p;
    return nullptr;
  }
  // A touch on the switch's face: standard asks for rehearsal and back.
  void Touch() {
    engine::Button* face = toggle_->IsOn() ? toggle_->onItem.button.get() : toggle_->offItem.button.get();
    face->onClick().Invoke();
    Frame();
  }
  void Answer(bool ok, bool ticked) {
    auto* caution = dynamic_cast<RehearsalCautionPopup*>(Shown("Rehearsal_Caution"));
    // A cast from null gives null, so this covers both a popup that is not open and one of another
    // type. A failed ASSERT leaves just this helper; the calling test runs on.
    ASSERT_NE(caution, nullptr);
    // The tick comes before the click because OnClickOverride reads DayCheckState at that moment.
    // SetIsOn notifies, so the state follows the box as it would for a real touch.
    if (ticked) caution->dayCheck->SetIsOn(true);
    caution->OnClick(ok ? caution->btnOk.gameObject.get() : caution->btnCancel.gameObject.get());
    Frame(2);
  }

  RehearsalToggle* toggle_ = nullptr;
  bool coolTime_ = false;
  std::vector<bool> told_;
};

// Runs the four pairs of button and tick. The mode after the answer follows the button alone, and
// whether the caution returns follows the tick alone.
TEST_F(RehearsalTest, CautionAnswersAndTheDayStamp) {
  struct Case {
    const char* name;
    bool ok, ticked;
    Rehearsal mode;      // after the answer and the fade
    bool cautionAgain;   // on the next switch to rehearsal the same day
  };
  const Case cases[] = {
      {"Cancel", false, false, Rehearsal::STANDARD, true},
      {"Cancel with the box ticked", false, true, Rehearsal::STANDARD, false},
      {"OK", true, false, Rehearsal::REHEARSAL, true},
      {"OK with the box ticked", true, true, Rehearsal::REHEARSAL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the stamp, the mode and the switch, so each starts by putting them back. A
    // stamp left by a ticked case would keep the next caution from opening.
    UserControl::Prefs::SetString(SMC::REHEARSAL_CAUTION_DAYCHECK_KEY, "");
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    // Puts back just the shown state; the handlers attached in SetUp stay in use.
    toggle_->Setup(true, "", "");
    told_.clear();
    Touch();
    auto* caution = Shown("Rehearsal_Caution");
    ASSERT_NE(caution, nullptr);
    const LocalePopupControlData* record = LocalePopupControl::Find(69);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(caution->title->text(), record->Title());
    EXPECT_EQ(static_cast<RehearsalCautionPopup*>(caution)->DayCheckText->text(), record->GetMessage(1));
    EXPECT_FALSE(static_cast<RehearsalCautionPopup*>(caution)->DayCheckState) << "the box starts clear";
    Answer(c.ok, c.ticked);
    // Twelve frames are 1.2 s, longer than the 0.9 s of the whole fade, so an accepted switch has
    // finished and its cover is gone.
    Frame(12);
    EXPECT_EQ(GameControl::SelectedRehearsal(), c.mode);
    EXPECT_EQ(toggle_->IsOn(), c.mode == Rehearsal::STANDARD);
    // Cancel answers the switch with false, and that does not reach onChanged.
    EXPECT_EQ(told_.size(), c.ok ? 1u : 0u);
    EXPECT_FALSE(Fade::IsActive());
    // Back to standard without a caution, then to rehearsal again.
    if (!toggle_->IsOn()) {
      Touch();
      EXPECT_EQ(Shown("Rehearsal_Caution"), nullptr) << "switching to standard never asks";
      Frame(12);
      EXPECT_TRUE(toggle_->IsOn());
    }
    Touch();
    // In "Cancel with the box ticked" the mode did not change but the stamp was saved, so this
    // touch goes straight to the fade.
    EXPECT_EQ(Shown("Rehearsal_Caution") != nullptr, c.cautionAgain);
    Popup::CloseAll(true);
    // A touch that met no caution has started a fade; it has to end before the next case resets
    // the switch.
    Frame(12);
  }
}

TEST_F(RehearsalTest, TheSwitchGoesUnderTheBlackFade) {
  // Saves the stamp directly, so the touch leads to the fade without a popup to answer.
  SMC::RehearsalCautionTodayCheckSave();
  Touch();
  EXPECT_EQ(Shown("Rehearsal_Caution"), nullptr) << "dismissed today";
  EXPECT_EQ(Fade::State(), Fade::STATE::FadeOut);
  EXPECT_FLOAT_EQ(Fade::TimeLength(), 0.3f);
  // With the frame inside Touch this makes three, just at the edge of the first wait, and the
  // switch has not been told yet.
  Frame(2);
  EXPECT_TRUE(told_.empty()) << "the switch waits 0.3 s under the cover";
  // Seven frames in all, 0.7 s: past carryOut and the second wait, but before the cover has lifted
  // at 0.9 s.
  Frame(4);
  ASSERT_EQ(told_, std::vector<bool>{false}) << "told once, rehearsal";
  EXPECT_TRUE(Fade::IsActive()) << "the cover stays another 0.3 s";
  // Thirteen frames in all, 1.3 s, well past the end of the fade.
  Frame(6);
  EXPECT_FALSE(Fade::IsActive()) << "and lifts over 0.3 s";
  EXPECT_FALSE(toggle_->IsOn());
  EXPECT_FALSE(toggle_->IsMoving());
}

TEST_F(RehearsalTest, CoolTimeLeavesTheSwitch) {
  coolTime_ = true;
  Touch();
  // Longer than a whole fade, so a switch wrongly started by the touch would have shown up by now.
  Frame(12);
  EXPECT_EQ(Shown("Rehearsal_Caution"), nullptr);
  EXPECT_TRUE(toggle_->IsOn());
  EXPECT_TRUE(told_.empty());
  EXPECT_FALSE(Fade::IsActive());
  EXPECT_EQ(GameControl::SelectedRehearsal(), Rehearsal::STANDARD);
}

// ---- the rehearsal start popup ----

class RehearsalConfigTest : public RehearsalTest {
 protected:
  // The answers are not cleared between openings, so a test that opens twice sees both in order.
  // popup_ is looked up anew each time, as the pointer from an earlier opening may no longer hold.
  void Open() {
    RehearsalSettings::OpenConfig([this](const std::string& s) { sounds_.push_back(s); },
                                  [this](bool ok) { answers_.push_back(ok); });
    Frame(2);
    popup_ = dynamic_cast<RehearsalConfigPopup*>(Shown("Rehearsal_Config"));
    ASSERT_NE(popup_, nullptr);
  }
  static bool On(const RehearsalOptionView::Toggles& toggles, int i) { return toggles[static_cast<size_t>(i)]->isOn(); }

  RehearsalConfigPopup* popup_ = nullptr;
  std::vector<std::string> sounds_;
  std::vector<bool> answers_;
};

TEST_F(RehearsalConfigTest, OpensOnTheStoredChoicesWithoutAnEvent) {
  // Deck, birthday and effect sound are moved to their second option, so the refresh has to turn
  // on toggle 1 in those groups; release and HUD are expected on 0.
  GameControl::SetSelectedRehearsalDeck(RehearsalDeck::SPECIAL);
  GameControl::SetSelectedRehearsalBirthday(RehearsalBirthday::BIRTHDAY_OFF);
  LoginControl::SetIsPlayEffectSound(false);
  LoginControl::SetEffectSound();
  // The second round covers the reopened popup, where the views' isInit must have been reset for
  // the refresh to stay quiet.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    Open();
    EXPECT_EQ(popup_->title->text(), LocaleControl::GetString(52015000));
    EXPECT_EQ(popup_->DeckView->deckHeader->text(), LocaleControl::GetString(52015003));
    EXPECT_EQ(popup_->BonusView->bonusDec->text(), LocaleControl::GetString(52015025));
    EXPECT_EQ(popup_->HUDView->hudOff->text(), LocaleControl::GetString(52015017));
    EXPECT_TRUE(On(popup_->DeckView->toggles, 1) && !On(popup_->DeckView->toggles, 0));
    EXPECT_TRUE(On(popup_->BonusView->releaseToggles, 0));
    EXPECT_TRUE(On(popup_->BonusView->birthdayToggles, 1));
    EXPECT_TRUE(On(popup_->SEView->toggles, 1)) << "effect sounds off";
    EXPECT_TRUE(On(popup_->HUDView->toggles, 0));
    // Each handler plays its sound first, so an empty list shows that none of them ran.
    EXPECT_TRUE(sounds_.empty()) << "no event on the refresh";
    popup_->OnClick(popup_->btnCancel.gameObject.get());
    Frame(3);
  }
  EXPECT_EQ(answers_, (std::vector<bool>{false, false}));
}

// Turns on toggle 1 in each of the five groups, then cancels and checks that the choices stay.
TEST_F(RehearsalConfigTest, EachTouchStoresAtOnceAndCancelKeepsIt) {
  Open();
  struct Case {
    const char* name;
    RehearsalOptionView::Toggles* toggles;
    std::function<bool()> off;  // the stored choice reads SPECIAL or OFF
  };
  const Case cases[] = {
      {"deck", &popup_->DeckView->toggles,
       [] { return GameControl::SelectedRehearsalDeck() == RehearsalDeck::SPECIAL; }},
      {"release", &popup_->BonusView->releaseToggles,
       [] { return GameControl::SelectedRehearsalRelease() == RehearsalRelease::RELEASE_OFF; }},
      {"birthday", &popup_->BonusView->birthdayToggles,
       [] { return GameControl::SelectedRehearsalBirthday() == RehearsalBirthday::BIRTHDAY_OFF; }},
      {"sound effects, game-wide", &popup_->SEView->toggles,
       [] { return !LoginControl::IsPlayEffectSound() && !BgmPlayer::IsEffectSound(); }},
      {"HUD", &popup_->HUDView->toggles, [] { return GameControl::SelectedRehearsalHUD() == RehearsalHUD::HUD_OFF; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes sure the choice still stands on its first option, so that the check after the touch
    // can't pass by itself.
    ASSERT_FALSE(c.off());
    sounds_.clear();
    (*c.toggles)[1]->SetIsOn(true);
    // No frame runs between the touch and this check: the choice is stored within SetIsOn, through
    // the listener and the handler.
    EXPECT_TRUE(c.off());
    EXPECT_EQ(sounds_, std::vector<std::string>{AssetControl::SOUND_SELECT}) << "one event: the toggle turning off raises none";
  }
  popup_->OnClick(popup_->btnCancel.gameObject.get());
  Frame(3);
  EXPECT_EQ(answers_, std::vector<bool>{false});
  // Calls just off(), which reads the stored values; the toggles pointers lead into the popup that
  // was closed above.
  for (const Case& c : cases) EXPECT_TRUE(c.off()) << c.name << " kept after Cancel";

  Open();
  // The sound was left off, so toggle 0 really changes here and raises its event. This covers
  // index 0 and closing with OK, where the other round had index 1 and Cancel.
  popup_->SEView->toggles[0]->SetIsOn(true);
  EXPECT_TRUE(LoginControl::IsPlayEffectSound() && BgmPlayer::IsEffectSound());
  popup_->OnClick(popup_->btnOk.gameObject.get());
  Frame(3);
  EXPECT_EQ(answers_, (std::vector<bool>{false, true}));
}

TEST_F(RehearsalConfigTest, AToggleNotNamedByItsIndexReachesNoHandler) {
  Open();
  // Forward can't parse "special" as a number, so it logs an error and returns before the handler.
  popup_->DeckView->toggles[1]->gameObject()->SetName("special");
  popup_->DeckView->toggles[1]->SetIsOn(true);
  // The deck alone would not prove this, since a handler given an unknown index also stores
  // nothing; but it would have played the sound.
  EXPECT_TRUE(sounds_.empty());
  EXPECT_EQ(GameControl::SelectedRehearsalDeck(), RehearsalDeck::MY);
}

}  // namespace
}  // namespace gn
