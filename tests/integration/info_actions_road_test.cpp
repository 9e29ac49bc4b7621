// The information popup's settings and account actions on the road,
// headless on the manual clock against the stand-in server run as its own
// process (with rival players in the week's league and its call log), the
// test sign-in and touches through the engine's input:
// - the language set to Traditional Chinese: the server's row, the lobby
//   opened again in that language and its font, the news fetched again; the
//   support mail's address at the URL handler;
// - a Google identity linked from the sign-up choice (the account panel
//   changes), unlinked through its two questions, linked again and logged
//   out to a title with no stored account;
// - another player's popup from a lobby ranking row, with their card book;
//   the music sync set to slower and the next play's note sync.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "tests/integration/test_clock.h"
#include "content/tool/content_builder.h"
#include "data/locale_control.h"
#include "engine/device/application.h"
#include "engine/services/social_sign_in.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_book_control.h"
#include "features/league/league_control.h"
#include "features/league/lobby_league_view.h"
#include "features/lobby/lobby_view.h"
#include "features/lobby/news/news_control.h"
#include "features/settings/info/info_popup.h"
#include "features/settings/info/info_views.h"
#include "features/settings/info_assist.h"
#include "features/settings/language_popup.h"
#include "features/settings/setting.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

constexpr const char* kSignInKey = "info-road-test-key";  // test key only

class InfoActionsRoad : public integration::LobbyRoad {
 protected:
  InfoActionsRoad() : LobbyRoad("gn_info_actions") {
    frameBudget_ = kFrameLimit * 4;
    logFolder_ = integration::FreshFolder("gn_info_actions_calls_");
    serverFlags_ = {"--rivals", content::DefaultSourceFolder() + "/../rivals/rivals.json", "--league-rivals",
                    "--call-log", (logFolder_ / "calls.log").string()};
  }
  ~InfoActionsRoad() override { std::filesystem::remove_all(logFolder_); }

  void SetUp() override {
    // The server process reads the key at its start.
    setenv(engine::kSignInTestKeySetting, kSignInKey, 1);
    setenv(engine::kSignInSetting, "test", 1);
    setenv(engine::kSignInIdentitiesSetting, "google:hana@example.com", 1);
    engine::GoogleSignInService::Install(nullptr);
    engine::FacebookService::Install(nullptr);
    LobbyRoad::SetUp();
  }
  void TearDown() override {
    LobbyRoad::TearDown();
    for (const char* name : {engine::kSignInSetting, engine::kSignInIdentitiesSetting, engine::kSignInTestKeySetting})
      unsetenv(name);
    engine::GoogleSignInService::Install(nullptr);
    engine::FacebookService::Install(nullptr);
  }

  int Calls(const std::string& name) const { return integration::CallsIn(logFolder_ / "calls.log", name); }

  static InfoPopup* Info() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<InfoPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  // The popup in front, once it has started.
  static Popup* Front() {
    Popup* top = Popup::Focused();
    return top && top->IsStarted() ? top : nullptr;
  }
  static std::string FrontLine() {
    Popup* top = Front();
    return top && !top->messageText.empty() && top->messageText[0] ? std::string(top->messageText[0]->text()) : "";
  }
  bool OpenFromTheTopBar() {
    return Then("tap TopView/Profile\nwait Contents/Scroll 1200\nframes 60") && Info() != nullptr;
  }
  // Scrolls the popup until the object is on screen, then taps it.
  bool ScrollToAndTap(engine::GameObject& object) {
    InfoPopup* info = Info();
    auto* scroll = info ? info->GetComponentInChildren<engine::ScrollRect>() : nullptr;
    if (!scroll) return false;
    for (int step = 10; step >= 0; --step) {
      scroll->SetVerticalNormalizedPosition(static_cast<float>(step) / 10);
      if (!Then("frames 5")) return false;
      const auto at = engine::InputScript::ScreenCentre(object);
      if (at && at->y > 40 && at->y < 560) return Tap(object);  // inside the scroll view
    }
    return false;
  }
  // The account panel's button of that index in the panel shown now.
  static engine::GameObject* AccountButton(size_t index) {
    auto* view = engine::Object::FindObjectOfType<InfoAccountView>();
    if (!view) return nullptr;
    for (const auto& m : view->members)
      if (m.gameObject && m.gameObject->activeSelf() && index < m.buttons.size() && m.buttons[index])
        return m.buttons[index]->gameObject();
    return nullptr;
  }
  static std::string ShownPanel() {
    auto* view = engine::Object::FindObjectOfType<InfoAccountView>();
    if (!view) return "";
    for (const auto& m : view->members)
      if (m.gameObject && m.gameObject->activeSelf()) return std::string(m.gameObject->name());
    return "";
  }
  bool OkOnFront(const std::string& line) {
    if (!Until([&] { return FrontLine() == line; })) return false;
    return Then("frames 20") && Front() && Tap(*Front()->btnOk.gameObject);
  }

  std::filesystem::path logFolder_;
};

TEST_F(InfoActionsRoad, TheLanguageChangeReopensTheLobbyInItAndTheSupportMailReachesTheUrlHandler) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t me = LoginControl::AuthObjectId();
  ASSERT_EQ(ServerInt("SELECT language FROM player WHERE object_id = ?", {me}), 1);
  const int newsBefore = Calls("Promotion/getNewsData");
  ASSERT_TRUE(OpenFromTheTopBar()) << Where();
  auto* option = engine::Object::FindObjectOfType<InfoOptionView>();
  ASSERT_TRUE(option && option->btnLanguage);
  ASSERT_TRUE(ScrollToAndTap(*option->btnLanguage->gameObject())) << Where();
  LanguagePopup* language = nullptr;
  ASSERT_TRUE(Until([&] { return (language = dynamic_cast<LanguagePopup*>(Front())) != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 30")) << Where();
  ASSERT_TRUE(language->languageButtons[2].button);
  ASSERT_TRUE(Tap(*language->languageButtons[2].button->gameObject())) << Where();
  EXPECT_EQ(std::string(language->messageText[0]->text()), "請選擇語言。") << "the message in the picked language";
  ASSERT_TRUE(Then("shot 40_language_picked.png")) << Where();
  const int32_t scenes = SceneControl::Generation();
  ASSERT_TRUE(Tap(*language->btnOk.gameObject)) << Where();
  ASSERT_TRUE(Until([&] { return SceneControl::Generation() != scenes && Info() == nullptr; }))
      << "the lobby opened again and the popup closed";
  ASSERT_TRUE(Then("wait LobbyScene/Canvas/BtnReady 2400\nframes 90\nshot 41_lobby_in_traditional_chinese.png"))
      << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(static_cast<int>(LocaleControl::LanguageCode()), 2);
  EXPECT_EQ(ServerInt("SELECT language FROM player WHERE object_id = ?", {me}), 2);
  EXPECT_TRUE(Until([&] { return Calls("Promotion/getNewsData") > newsBefore; })) << "the news fetched again";
  // The lobby's texts are drawn in the Traditional Chinese font.
  auto* ready = engine::GameObject::Find("LobbyScene/Canvas/BtnReady");
  ASSERT_NE(ready, nullptr);
  auto* label = ready->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(std::string(label->font()), LanguagePopup::kTwFont);

  // The support mail: the player's own nickname and account code, nothing
  // else of the account, percent-encoded behind "mailto:".
  const size_t urls = engine::Application::OpenedURLs().size();
  ASSERT_TRUE(OpenFromTheTopBar()) << Where();
  engine::GameObject* support = AccountButton(0);
  ASSERT_NE(support, nullptr);
  ASSERT_TRUE(ScrollToAndTap(*support)) << Where();
  ASSERT_TRUE(Until([&] { return engine::Application::OpenedURLs().size() > urls; })) << Where();
  const std::string url = engine::Application::OpenedURLs().back();
  EXPECT_EQ(url.rfind("mailto:support@glintnova.example?subject=", 0), 0u) << url;
  EXPECT_NE(url.find("Nickname%3A" + InfoAssist::EscapeUrlBody(UserControl::Nickname())), std::string::npos) << url;
  EXPECT_NE(url.find("UserCode%3A" + InfoAssist::EscapeUrlBody(LoginControl::AccountCode())), std::string::npos) << url;
  EXPECT_EQ(url.find(LoginControl::LoginAccessToken()), std::string::npos) << "no credential in the mail";
  EXPECT_EQ(url.find(' '), std::string::npos);
  ASSERT_TRUE(Then("frames 30\nshot 42_after_the_support_mail.png")) << Where();
}

TEST_F(InfoActionsRoad, AGoogleIdentityIsLinkedUnlinkedLinkedAgainAndLoggedOutToTheTitle) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t me = LoginControl::AuthObjectId();
  auto link = [&](const std::string& shot) {
    ASSERT_TRUE(OpenFromTheTopBar()) << Where();
    ASSERT_EQ(ShownPanel(), "Guest");
    engine::GameObject* signUp = AccountButton(2);
    ASSERT_NE(signUp, nullptr);
    ASSERT_TRUE(ScrollToAndTap(*signUp)) << Where();
    ASSERT_TRUE(Then("wait Toggles/RegularGoogle 600\ntap Toggles/RegularGoogle\nframes 10\ntap Contents/BtnOk"))
        << Where();
    // Popup text 47, then the popup again with the linked panel.
    ASSERT_TRUE(OkOnFront(ViewControl::Text(4702))) << Where() << " front: " << FrontLine();
    ASSERT_TRUE(Until([&] { return ShownPanel() == "RegularGoogle" && Front() == Info(); })) << Where();
    Info()->GetComponentInChildren<engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
    ASSERT_TRUE(Then("frames 20\nshot " + shot)) << Where();
    EXPECT_TRUE(LoginControl::IsGoogle());
    EXPECT_EQ(LoginControl::AccountCode(), "hana@example.com");
    EXPECT_EQ(LoginControl::AuthObjectId(), me);
  };
  link("20_google_linked.png");
  ASSERT_FALSE(HasFatalFailure());
  const std::string header = std::string(
      engine::Object::FindObjectOfType<InfoAccountView>()->members[2].headers[0]->text());
  EXPECT_FALSE(header.empty());

  // Unlinking: popup text 38, then 39; the account is a guest again. The
  // panel names the unlink button in the game language.
  engine::GameObject* unlink = AccountButton(4);
  ASSERT_NE(unlink, nullptr);
  const InfoAccountView::Member& google = engine::Object::FindObjectOfType<InfoAccountView>()->members[2];
  ASSERT_GE(google.buttonLabels.size(), 5u);
  for (const auto& label : google.buttonLabels) EXPECT_FALSE(label->text().empty()) << "a blank account button";
  EXPECT_EQ(google.buttonLabels[4]->text(), ViewControl::Text(40104042));
  ASSERT_TRUE(ScrollToAndTap(*unlink)) << Where();
  ASSERT_TRUE(Until([&] { return FrontLine() == ViewControl::Text(3802); })) << Where();
  ASSERT_TRUE(Then("frames 20\nshot 21_unlink_first.png")) << Where();
  ASSERT_TRUE(Tap(*Front()->btnOk.gameObject)) << Where();
  ASSERT_TRUE(Until([&] { return FrontLine() == ViewControl::Text(3902); })) << Where();
  ASSERT_TRUE(Then("frames 20\nshot 22_unlink_second.png")) << Where();
  ASSERT_TRUE(Tap(*Front()->btnOk.gameObject)) << Where();
  ASSERT_TRUE(Until([&] { return !LoginControl::IsGoogle() && ShownPanel() == "Guest" && Front() == Info(); }))
      << Where();
  ASSERT_TRUE(Then("frames 20\nshot 23_unlinked.png")) << Where();
  EXPECT_TRUE(LoginControl::IsGuest());
  EXPECT_EQ(LoginControl::AuthObjectId(), me);
  ASSERT_TRUE(Then("tap Contents/BtnX\nframes 60")) << Where();

  // Linked again, then logged out: the confirmation, the soft restart, the
  // title with no stored account.
  link("24_google_linked_again.png");
  ASSERT_FALSE(HasFatalFailure());
  engine::GameObject* logout = AccountButton(2);
  ASSERT_NE(logout, nullptr);
  ASSERT_TRUE(ScrollToAndTap(*logout)) << Where();
  ASSERT_TRUE(Until([&] { return Front() && Front() != Info(); })) << Where();
  ASSERT_TRUE(Then("frames 20\nshot 25_logout_confirmation.png")) << Where();
  ASSERT_TRUE(Tap(*Front()->btnOk.gameObject)) << Where();
  ASSERT_TRUE(Until([] { return SceneControl::SceneId() == SCENE_TYPE::Title; })) << Where();
  ASSERT_TRUE(Then("wait MainBase/BtnStart 2400\nframes 30\nshot 26_title_without_account.png")) << Where();
  EXPECT_FALSE(LoginControl::IsAccountExists());
  EXPECT_EQ(LoginControl::AuthObjectId(), 0);
}

TEST_F(InfoActionsRoad, AnotherPlayersPopupFromARankingRowAndTheSlowerMusicSyncReachesTheNextPlay) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  // A row of another player in the lobby's weekly list.
  engine::GameObject* row = nullptr;
  int64_t rival = -1;
  ASSERT_TRUE(Until([&] {
    for (auto* cell : engine::Object::FindObjectsOfType<LobbyLeagueCellView>()) {
      if (!cell->IsInstantiate() || !cell->gameObject()->activeInHierarchy()) continue;
      const auto ranking = LeagueControl::Find(cell->dataIndex);
      if (!ranking || ranking->IsMe() || !ranking->User || ranking->User->ObjectID() == -1) continue;
      const auto at = engine::InputScript::ScreenCentre(*cell->gameObject());
      if (!at) continue;
      row = cell->gameObject();
      rival = ranking->User->ObjectID();
      return true;
    }
    return false;
  })) << Where();
  ASSERT_TRUE(Tap(*row)) << Where();
  ASSERT_TRUE(Until([] { return Info() != nullptr && Info()->IsStarted(); })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 30_rival_top.png")) << Where();
  const auto others = CardBookControl::OthersInfo();
  ASSERT_NE(others, nullptr) << "the rival's card book was read";
  ASSERT_TRUE(others->person);
  EXPECT_EQ(others->person->ObjectID(), rival);
  auto* book = engine::Object::FindObjectOfType<InfoCardBookView>();
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(book->gameObject()->activeInHierarchy()) << "the card book section";
  ASSERT_TRUE(Info()->infoAccount);
  EXPECT_FALSE(Info()->infoAccount->gameObject()->activeInHierarchy()) << "no account section for another player";
  Info()->GetComponentInChildren<engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
  ASSERT_TRUE(Then("frames 30\nshot 31_rival_bottom.png\ntap Contents/BtnX\nframes 60")) << Where();
  EXPECT_EQ(Info(), nullptr);

  // The music sync set to slower: the next play's notes carry 0.12 s.
  ASSERT_EQ(Setting::NoteSync(), 0);
  ASSERT_TRUE(OpenFromTheTopBar()) << Where();
  auto* sync = engine::Object::FindObjectOfType<InfoSyncView>();
  ASSERT_TRUE(sync && sync->toggles[1]);
  ASSERT_TRUE(ScrollToAndTap(*sync->toggles[1]->gameObject())) << Where();
  EXPECT_EQ(Setting::NoteSync(), 1);
  ASSERT_TRUE(Then("shot 32_music_sync_slower.png\ntap Contents/BtnX\nframes 60\n"
                   "wait LobbyScene/Canvas/BtnReady 600\ntap LobbyScene/Canvas/BtnReady\n"
                   "wait SelectMusicScene/Start 2400\nframes 60"))
      << Where();
  ASSERT_TRUE(Then("tap SelectMusicScene/Start")) << Where();
  ASSERT_TRUE(Until([] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; })) << Where();
  const std::shared_ptr<IngameView> play = dynamic_cast<IngameScene*>(SceneControl::SceneInstance())->ViewPtr();
  ASSERT_TRUE(play);
  ASSERT_TRUE(Until([&] { return play->State == IngameView::STATE::Running; })) << Where();
  EXPECT_FLOAT_EQ(IngameView::NoteSyncSec(), 0.12f);
  ASSERT_FALSE(play->Notes.empty());
  for (const auto& note : play->Notes) EXPECT_NEAR(note->Sec - note->SecOrigin, 0.12f, 1e-4f);
  ASSERT_TRUE(Then("frames 30\nshot 33_next_play.png")) << Where();
}

}  // namespace
}  // namespace gn
