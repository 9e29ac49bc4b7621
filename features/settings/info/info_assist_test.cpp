#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shell/restart.h"
#include "app/shell/scene_control.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/popup_test_support.h"
#include "client/command/command_test_support.h"
#include "client/model/user.h"
#include "app/ui/view_control.h"
#include "engine/device/preferences.h"
#include "engine/services/social_sign_in.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "data/locale_control.h"
#include "features/account/flows/info_logout_assist.h"
#include "features/account/scenes/account_templates.h"
#include "features/account/login/login_control.h"
#include "features/account/login/social_sign_in_control.h"
#include "features/settings/bluetooth_assist.h"
#include "features/settings/info/info_popup.h"
#include "features/settings/info_assist.h"
#include "features/card_book/card_book_control.h"
#include "features/result/rankings/ranking.h"
#include "features/settings/setting.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using E = InfoPopup::EVENT;

InfoPopup* OpenInfo() {
  for (Popup* p : Popup::Opened())
    if (auto* t = dynamic_cast<InfoPopup*>(p); t && t->IsStarted() && t->IsOpened()) return t;
  return nullptr;
}

class InfoAssistTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterInfoPopupTemplate();
    RegisterSettingsTemplates();
    ViewControl::LocaleText = [](int32_t code) { return "#" + std::to_string(code); };
    // Popup text N: icon N0, title N1, messages N2 and N3, buttons N4
    // (and N5 for the two-button records).
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      if (code == 61) return PopupTextRecord{0, 1, {2}, {3, 4}};
      const bool two = code == 50 || code == 39;
      if (code != 38 && code != 39 && code != 40 && code != 47 && code != 50 && code != 55 && code != 1002)
        return std::nullopt;
      const int32_t b = code * 10;
      return PopupTextRecord{b, b + 1, {b + 2, b + 3}, two ? std::vector<int32_t>{b + 4, b + 5}
                                                           : std::vector<int32_t>{b + 4}};
    };
    for (const char* key : {Setting::kNoteSyncKey, Setting::kQualityKey, Setting::kLocalNoticeKey,
                            Setting::kMusicInfoKey, Setting::kInventorySortKey})
      engine::Preferences::DeleteKey(key);
    GameControl::SetIsBluetooth(false);
    // A restart an earlier test left running would count as this test's.
    if (Restart::IsRestarting()) Restart::Complete();
    LoginControl::SetIsPlayBgmSound(true);
    LoginControl::SetIsPlayEffectSound(false);
  }
  void TearDown() override {
    InfoAssist::Close();
    BluetoothAssist::Close();
    ViewControl::LocaleText = nullptr;
    ViewControl::FindPopupText = nullptr;
    PersistentUiTest::TearDown();
  }
  InfoPopup* Open(std::vector<bool>* answers = nullptr) {
    // The own popup with no league or arena row named: the league keeps its
    // own row until its next week opens, so an earlier test's row would be
    // another player's here.
    InfoAssist::Open(nullptr, nullptr, InfoPopup::TYPE::Player, [answers](bool changed) {
      if (answers) answers->push_back(changed);
    });
    Frame(2);
    return OpenInfo();
  }
  // The popup in front of the information popup, when one is open.
  static Popup* Front(const InfoPopup* info) {
    Popup* front = nullptr;
    for (Popup* p : Popup::Opened())
      if (p != info && p->IsOpened()) front = p;
    return front;
  }
  static std::string FirstLine(Popup* p) {
    return p && !p->messageText.empty() && p->messageText[0] ? std::string(p->messageText[0]->text()) : "";
  }
  static bool Shown(InfoPopup* info) {
    return info && info->IsOpened() && !QuarnExtension::IsHideTransform(info->contentsBase->transform());
  }
  static engine::Toggle* ToggleOf(InfoPopup* pop, E group, int i) {
    return pop->toggleRows[static_cast<size_t>(group)].toggles[static_cast<size_t>(i)].get();
  }
  static int OnIndex(InfoPopup* pop, E group) {
    for (int i = 0; i < 2; ++i)
      if (ToggleOf(pop, group, i)->isOn()) return i;
    return -1;
  }
};

TEST_F(InfoAssistTest, TheTogglesShowTheStoredSettingsWithTheSoundGroupsInverted) {
  Setting::SetNoteSync(1);
  Setting::SetMusicInfo(false);
  InfoPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  const struct {
    E group;
    int on;
  } rows[] = {{E::BgmSync, 1},      {E::Bluetooth, 1}, {E::SimpleNotice, 0}, {E::MusicInfo, 1},
              {E::InventorySort, 0}, {E::Graphic, 0},   {E::Bgm, 1},          {E::Effect, 0}};
  for (const auto& row : rows) EXPECT_EQ(OnIndex(pop, row.group), row.on) << static_cast<int>(row.group);
  EXPECT_EQ(pop->infoSync->bgmHeader->text(), "#40103005");
  EXPECT_EQ(pop->TitleString(), "#40102001");
}

TEST_F(InfoAssistTest, ASwitchActsOnceAndStoresTheChoice) {
  InfoPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(Setting::NoteSync(), 0);  // building raised nothing
  ToggleOf(pop, E::BgmSync, 1)->SetIsOn(true);
  EXPECT_EQ(Setting::NoteSync(), 1);
  ToggleOf(pop, E::Graphic, 1)->SetIsOn(true);
  EXPECT_EQ(Setting::Quality(), 0);
  ToggleOf(pop, E::Effect, 1)->SetIsOn(true);
  EXPECT_TRUE(LoginControl::IsPlayEffectSound());
  ToggleOf(pop, E::InventorySort, 1)->SetIsOn(true);
  EXPECT_FALSE(Setting::InventorySort());
  ToggleOf(pop, E::SimpleNotice, 1)->SetIsOn(true);
  EXPECT_FALSE(Setting::LocalNotice());
  ToggleOf(pop, E::MusicInfo, 1)->SetIsOn(true);
  EXPECT_FALSE(Setting::MusicInfo());
  // Switching a toggle that is already on raises nothing.
  ToggleOf(pop, E::BgmSync, 1)->SetIsOn(true);
  EXPECT_EQ(Setting::NoteSync(), 1);
}

TEST_F(InfoAssistTest, ALowerQualityClosedAsXReloadsTheSceneButNotWhenClosedAsOk) {
  for (bool asX : {true, false}) {
    engine::Preferences::DeleteKey(Setting::kQualityKey);
    LoadingIndicator::Complete();
    std::vector<bool> answers;
    InfoPopup* pop = Open(&answers);
    ASSERT_NE(pop, nullptr);
    ToggleOf(pop, E::Graphic, 1)->SetIsOn(true);
    asX ? pop->OnX() : pop->OnOk();
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{!asX});
    EXPECT_EQ(LoadingIndicator::IsOne(), asX) << asX;  // the reload's indicator
  }
}

// The scene is only named (no scene is registered, so none loads): a reload
// shows as the indicator it switches on. The switcher is reset before each
// case, so that a held switch does not keep the next scene's name, and after
// the last.
TEST_F(InfoAssistTest, AnInventorySortChangedInTheInventoryAndClosedAsXReloadsTheScene) {
  const struct {
    const char* name;
    SCENE_TYPE scene;
    int switches;
    bool asX, reloads;
  } cases[] = {
      {"one change, X", SCENE_TYPE::Inventory, 1, true, true},
      {"two changes back to the first order, X", SCENE_TYPE::Inventory, 2, true, false},
      {"one change, OK", SCENE_TYPE::Inventory, 1, false, false},
      {"one change in the lobby, X", SCENE_TYPE::Lobby, 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Preferences::DeleteKey(Setting::kInventorySortKey);
    SceneControl::Open();
    SceneControl::Close();
    SceneControl::OpenScene(c.scene);
    ASSERT_EQ(SceneControl::SceneId(), c.scene);
    LoadingIndicator::Complete();
    InfoPopup* pop = Open();
    ASSERT_NE(pop, nullptr);
    for (int i = 0; i < c.switches; ++i) ToggleOf(pop, E::InventorySort, i % 2 == 0 ? 1 : 0)->SetIsOn(true);
    EXPECT_EQ(Setting::InventorySort(), c.switches % 2 == 0);
    c.asX ? pop->OnX() : pop->OnOk();
    Frame();
    EXPECT_EQ(LoadingIndicator::IsOne(), c.reloads);
  }
  SceneControl::Open();
  SceneControl::Close();
}

TEST_F(InfoAssistTest, TheEarphoneModeStaysOnAfterCancelOnItsNoticeAndThePopupShowsAgain) {
  InfoPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  ToggleOf(pop, E::Bluetooth, 0)->SetIsOn(true);
  Frame(2);
  Popup* notice = nullptr;
  for (Popup* p : Popup::Opened())
    if (p != pop && p->IsOpened()) notice = p;
  ASSERT_NE(notice, nullptr);
  notice->OnClick(notice->btnCancel.button.get());
  Frame(2);
  EXPECT_TRUE(GameControl::IsBluetooth());
  EXPECT_FALSE(BluetoothAssist::IsOpened());
  EXPECT_TRUE(pop->IsOpened());
}

TEST_F(InfoAssistTest, ASecondOpenAnswersTheEarlierCallerFirst) {
  std::vector<bool> first, second;
  ASSERT_NE(Open(&first), nullptr);
  InfoPopup* pop = Open(&second);
  EXPECT_EQ(first, std::vector<bool>{false});
  ASSERT_NE(pop, nullptr);
  pop->OnX();
  Frame();
  EXPECT_EQ(first, std::vector<bool>{false});
  EXPECT_EQ(second, std::vector<bool>{false});
}

// The binding's answers. The identity of another account from a sign-in
// forgets this one and restarts with no choice; from a sign-up the choice's
// Cancel keeps it; an expired Google token demands a fresh one.
TEST_F(InfoAssistTest, TheBindingsAnswersFollowTheirTable) {
  struct Case {
    const char* name;
    int32_t code;
    bool isSignUp;
    std::string notice;     // the first line of the popup in front
    bool twoButtons;
    bool answerOk;          // the answer given to it
    bool accountKept;
    int32_t connectStep;    // the Google connect step after
    bool restarts;
    bool forceRefresh;
  } cases[] = {
      {"linked", 1000, false, "#472", false, true, true, 0, false, false},
      {"another account, sign-in", -3104, false, "#124303001", false, true, false, 2, true, false},
      {"another account, sign-up, Cancel", -3104, true, "#502", true, false, true, 0, false, false},
      {"another account, sign-up, OK", -3104, true, "#502", true, true, false, 2, true, false},
      {"expired token", -3103, false, "#110803001", false, true, true, 0, false, true},
      {"refused", -1000, true, "#110803001", false, true, true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, "guest-5", "secret", true);
    LoginControl::SetConnectingGoogleStep(0);
    GoogleSignInControl::SetForceRefresh(false);
    LoadingIndicator::Complete();
    InfoPopup* pop = Open();
    ASSERT_NE(pop, nullptr);
    const int32_t restarts = Restart::Generation();
    LoadingIndicator::Active();
    pop->Hide();
    InfoAssist::OnConnectResult(pop, SNSPlatformType::GOOGLE, c.isSignUp, c.code);
    Frame(2);
    Popup* notice = Front(pop);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(FirstLine(notice), c.notice);
    EXPECT_EQ(notice->btnCancel.gameObject && notice->btnCancel.gameObject->activeSelf(), c.twoButtons);
    c.answerOk ? notice->OnOk() : notice->OnClick(notice->btnCancel.button.get());
    Frame(2);
    EXPECT_EQ(LoginControl::AccountCode() == "guest-5", c.accountKept);
    EXPECT_EQ(LoginControl::ConnectingGoogleStep(), c.connectStep);
    EXPECT_EQ(Restart::Generation() != restarts || Restart::IsRestarting(), c.restarts);
    EXPECT_EQ(GoogleSignInControl::ForceRefresh(), c.forceRefresh);
    EXPECT_FALSE(LoadingIndicator::IsActive());
    if (!c.restarts) {
      EXPECT_TRUE(Shown(pop)) << "the popup shown again";
    }
    if (Restart::IsRestarting()) Restart::Complete();
    InfoAssist::Close();
    Popup::CloseAll(true);
    Frame(2);
  }
}

// A linked account is told to unlink first and nothing is deleted; Apple
// sign-in fails here at once, so both its paths end with the popup shown.
TEST_F(InfoAssistTest, ALinkedAccountCannotLeaveAndEveryApplePathShowsThePopupAgain) {
  LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::FACEBOOK, "fb-9", "token", true);
  InfoPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  InfoAssist::OnEventLeave(pop, 0);
  Frame(2);
  Popup* notice = Front(pop);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(FirstLine(notice), "#402");
  EXPECT_FALSE(Shown(pop));
  notice->OnOk();
  Frame(2);
  EXPECT_EQ(Front(pop), nullptr) << "no deletion flow follows";
  EXPECT_TRUE(Shown(pop));
  EXPECT_EQ(LoginControl::AccountCode(), "fb-9");

  LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, "guest-5", "secret", true);
  for (bool isSignUp : {false, true}) {
    InfoAssist::OnEventRegularSNS(pop, SNSPlatformType::APPLE, isSignUp);
    Frame(2);
    EXPECT_EQ(Front(pop), nullptr);
    EXPECT_TRUE(Shown(pop)) << isSignUp;
    EXPECT_FALSE(LoadingIndicator::IsActive());
    EXPECT_EQ(LoginControl::AccountCode(), "guest-5");
  }
}

// Every button of each account panel carries a label; a social account's
// unlink button is named as such.
TEST_F(InfoAssistTest, EveryAccountPanelsButtonsAreLabelledAndUnlinkIsNamed) {
  using A = InfoAccountView::EVENT;
  const struct {
    const char* name;
    AuthProvider provider;
    SNSPlatformType platform;
    InfoAccountView::TYPE panel;
    std::optional<A> unlink;
  } kinds[] = {
      {"guest", AuthProvider::GUEST, SNSPlatformType::NONE, InfoAccountView::TYPE::Guest, std::nullopt},
      {"member", AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, InfoAccountView::TYPE::Regular, std::nullopt},
      {"google", AuthProvider::GUEST, SNSPlatformType::GOOGLE, InfoAccountView::TYPE::RegularGoogle,
       A::RegularGoogleSignout},
      {"facebook", AuthProvider::GUEST, SNSPlatformType::FACEBOOK, InfoAccountView::TYPE::RegularFacebook,
       A::RegularFacebookSignout},
      {"apple", AuthProvider::GUEST, SNSPlatformType::APPLE, InfoAccountView::TYPE::RegularApple,
       A::RegularAppleSignout},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    LoginControl::SetupAccount(k.provider, k.platform, "a@example.com", "secret", true);
    InfoPopup* pop = Open();
    ASSERT_NE(pop, nullptr);
    const InfoAccountView::Member& m = pop->infoAccount->members[static_cast<size_t>(k.panel)];
    ASSERT_TRUE(m.gameObject->activeSelf());
    ASSERT_EQ(m.buttonLabels.size(), m.events.size());
    for (size_t i = 0; i < m.buttonLabels.size(); ++i) {
      EXPECT_FALSE(m.buttonLabels[i]->text().empty()) << "button " << i;
      if (k.unlink && m.events[i] == *k.unlink) {
        EXPECT_EQ(m.buttonLabels[i]->text(), "#40104042");
      }
    }
    pop->OnX();
    Frame(2);
  }
}

// Unlinking asks twice; declining either question leaves the link.
TEST_F(InfoAssistTest, UnlinkingAsksTwiceAndDecliningKeepsTheLink) {
  LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::GOOGLE, "g@example.com", "token", true);
  InfoPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  for (int declineAt : {0, 1}) {
    InfoAssist::OnEventGoogleSignout(pop, 0);
    Frame(2);
    Popup* first = Front(pop);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FirstLine(first), "#382");
    ASSERT_GE(first->MessageTextCount(), 2);
    EXPECT_EQ(first->messageText[1]->text(), "#383");
    EXPECT_TRUE(first->btnOk.gameObject->activeSelf());
    if (declineAt == 0) {
      first->OnX();
    } else {
      first->OnOk();
      Frame(2);
      Popup* second = Front(pop);
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(FirstLine(second), "#392");
      second->OnClick(second->btnCancel.button.get());
    }
    Frame(2);
    EXPECT_EQ(Front(pop), nullptr);
    EXPECT_TRUE(Shown(pop));
    EXPECT_TRUE(LoginControl::IsGoogle());
  }
}

// Bad input: a ranking row without a user opens the popup with no card book
// asked for; a sign-in service that answers twice is heard once (one notice).
TEST_F(InfoAssistTest, ARowWithoutAUserOpensAndASignInAnsweredTwiceIsHeardOnce) {
  CardBookControl::SetOthersInfo(nullptr);
  std::vector<bool> answers;
  InfoAssist::Open(std::make_shared<Ranking>(), nullptr, InfoPopup::TYPE::LeagueRanking,
                   [&](bool changed) { answers.push_back(changed); });
  Frame(2);
  InfoPopup* row = OpenInfo();
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(LoadingIndicator::IsActive()) << "no card book asked for";
  EXPECT_EQ(CardBookControl::OthersInfo(), nullptr);
  row->OnX();
  Frame(2);
  EXPECT_EQ(answers, std::vector<bool>{false});

  engine::GameObject* made = engine::GameObject::Find("Game") ? nullptr : engine::GameObject::Create("Game");
  auto google = std::make_unique<engine::RecordingGoogleSignIn>();
  auto* service = google.get();
  engine::GoogleSignInService::Install(std::move(google));
  InfoPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  InfoAssist::OnEventRegularSNS(pop, SNSPlatformType::GOOGLE, false);
  Frame(2);
  ASSERT_EQ(service->pending.size(), 1u);
  engine::GoogleSignInAnswer failed;
  failed.status = engine::GoogleSignInAnswer::Status::Error;
  const auto done = service->pending.back();
  done(failed);
  done(failed);
  Frame(3);
  int notices = 0;
  for (Popup* p : Popup::Opened())
    if (p != pop && p->IsOpened()) ++notices;
  EXPECT_EQ(notices, 1);
  Popup* notice = Front(pop);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(FirstLine(notice), "#552");
  notice->OnOk();
  Frame(2);
  EXPECT_TRUE(Shown(pop));
  EXPECT_FALSE(LoadingIndicator::IsActive());
  engine::GoogleSignInService::Install(nullptr);
  InfoAssist::Close();
  Frame(2);
  if (made) engine::Object::DestroyImmediate(made);
}

// A language change the server refuses (no player is logged in here, so the
// change is refused at once) keeps the stored language and brings the popup
// back with the indicator off; the caller is not answered yet.
TEST_F(InfoAssistTest, ARefusedLanguageChangeKeepsTheLanguageAndShowsThePopupAgain) {
  std::vector<bool> answers;
  InfoPopup* pop = Open(&answers);
  ASSERT_NE(pop, nullptr);
  const int16_t before = LocaleControl::LanguageCode();
  const int16_t other = before == 2 ? 0 : 2;
  pop->Hide();
  InfoAssist::RequestChangeLanguage(pop, other);
  Frame(2);
  EXPECT_EQ(LocaleControl::LanguageCode(), before);
  EXPECT_FALSE(LoadingIndicator::IsActive());
  EXPECT_TRUE(Shown(pop));
  EXPECT_TRUE(answers.empty());
}

// Logging out by the stored kind: the linked provider signs out, then the
// account is forgotten and the game restarts; Cancel keeps the account and
// shows the popup again.
TEST_F(InfoAssistTest, LoggingOutSignsTheProviderOutThenForgetsTheAccountAndRestarts) {
  RegisterAccountTemplates();
  engine::GameObject* made = engine::GameObject::Find("Game") ? nullptr : engine::GameObject::Create("Game");
  auto google = std::make_unique<engine::RecordingGoogleSignIn>();
  auto* googleService = google.get();
  engine::GoogleSignInService::Install(std::move(google));
  auto facebook = std::make_unique<engine::RecordingFacebook>();
  auto* facebookService = facebook.get();
  facebookService->initialized = true;
  engine::FacebookService::Install(std::move(facebook));
  using Kind = InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE;
  // Apple sign-in is not offered on this platform: closing it holds nothing
  // to observe, so its row shows the Apple kind confirmed and the account
  // forgotten with no other provider signed out.
  struct Case {
    const char* name;
    SNSPlatformType platform;
    bool ok;
    Kind kind;
    int googleSignOuts, facebookLogOuts;
  } cases[] = {
      {"guest, Cancel", SNSPlatformType::NONE, false, Kind::Regular, 0, 0},
      {"guest", SNSPlatformType::NONE, true, Kind::Regular, 0, 0},
      {"Google", SNSPlatformType::GOOGLE, true, Kind::RegularGoogle, 1, 0},
      {"Facebook", SNSPlatformType::FACEBOOK, true, Kind::RegularFacebook, 0, 1},
      {"Apple", SNSPlatformType::APPLE, true, Kind::RegularApple, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoginControl::SetupAccount(AuthProvider::GUEST, c.platform, "code-7", "secret", true);
    googleService->signOuts = 0;
    facebookService->logOuts = 0;
    facebookService->loggedIn = true;
    InfoPopup* pop = Open();
    ASSERT_NE(pop, nullptr);
    const int32_t restarts = Restart::Generation();
    InfoAssist::OnEventLogout(pop, 0);
    Frame(3);
    InfoLogoutPopup* logout = nullptr;
    for (Popup* p : Popup::Opened())
      if (auto* l = dynamic_cast<InfoLogoutPopup*>(p); l && l->IsOpened()) logout = l;
    ASSERT_NE(logout, nullptr);
    const auto* asked = dynamic_cast<const InfoLogoutPopup::Params*>(logout->GetParam());
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->type, c.kind);
    EXPECT_FALSE(Shown(pop)) << "hidden behind the confirmation";
    (c.ok ? logout->btnOk : logout->btnCancel).button->onClick().Invoke();
    Frame(2);
    EXPECT_EQ(googleService->signOuts, c.googleSignOuts);
    EXPECT_EQ(facebookService->logOuts, c.facebookLogOuts);
    EXPECT_EQ(LoginControl::AccountCode().empty(), c.ok);
    EXPECT_EQ(Restart::Generation() != restarts || Restart::IsRestarting(), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(Shown(pop));
    }
    if (Restart::IsRestarting()) Restart::Complete();
    InfoAssist::Close();
    Popup::CloseAll(true);
    Frame(2);
  }
  engine::GoogleSignInService::Install(nullptr);
  engine::FacebookService::Install(nullptr);
  if (made) engine::Object::DestroyImmediate(made);
}

// Against the stand-in server: another player's card-book answer that does
// not parse opens the popup all the same, with no card book kept, not even
// an earlier player's.
class InfoCardBookRequestTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterInfoPopupTemplate();
    RegisterSettingsTemplates();
  }
  void TearDown() override {
    InfoAssist::Close();
    CardBookControl::SetOthersInfo(nullptr);
    CardBookControl::SetSharedInfo(nullptr);
    Popup::Purge();
    LoadingIndicator::Complete();
    CommandTest::TearDown();
  }
};

TEST_F(InfoCardBookRequestTest, AnAnswerThatDoesNotParseOpensThePopupWithoutACardBook) {
  Serve("CardBook", "getList", 1000, R"("not a card book")");
  CardBookControl::SetOthersInfo(std::make_shared<CardBookControl::Info>());  // an earlier player's
  auto user = std::make_shared<User>();
  user->objectID = 4242;
  user->nickname = "Rival";
  std::vector<bool> answers;
  InfoAssist::Open(std::make_shared<Ranking>(user), nullptr, InfoPopup::TYPE::LeagueRanking,
                   [&](bool changed) { answers.push_back(changed); });
  ASSERT_TRUE(RunUntil([] { return OpenInfo() != nullptr; }));
  EXPECT_EQ(Last().clazz, "CardBook");
  EXPECT_EQ(CardBookControl::OthersInfo(), nullptr);
  EXPECT_FALSE(LoadingIndicator::IsActive());
  OpenInfo()->OnX();
  engine_->RunFrames(2);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
}  // namespace gn
