// The title scene's state machine through the game's own boot against an
// in-process stand-in server (the boot connection runs for real), with the
// master-data loader held: the title finds it already started (the return
// flag), and the test sets the loader's states by hand. Each case follows
// rows of the title's transitions and checks the state reached and what the
// player is shown there.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/restart.h"
#include "app/shell/shell_test_support.h"
#include "app/shell/system_popups.h"
#include "app/ui/view_control.h"
#include "client/network_handler.h"
#include "devserver/command_table.h"
#include "devserver/player_state.h"
#include "app/ui/input_popup.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/wait.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/device/device_info.h"
#include "engine/device/network.h"
#include "features/account/login/login_control.h"
#include "features/account/scenes/title_login_assist.h"
#include "features/account/scenes/title_scene.h"
#include "features/account/scenes/title_view.h"

namespace gn {
namespace {

using STATE = TitleScene::STATE;
using LOGIN_INDEX = TitleScene::LOGIN_INDEX;

class TitleFlow : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Traditional Chinese on the device: the language step sets code 2.
    engine::DeviceInfo::SetLanguage(engine::SystemLanguage::ChineseTraditional);
    LocaleControl::SetLanguageCode(int16_t{1});
    // The loader counts as started already: the title does not start it,
    // and the test moves its state.
    AssetControl::SetIsReturnTitle(true);
  }
  void TearDown() override {
    AssetControl::SetIsReturnTitle(false);
    AssetControl::SetState(AssetControl::STATE::None);
    AssetControl::SetIsRequireTryDownload(false);
    AssetControl::SetIsDownloading(false);
    LoginControl::SetResetCard(false);
    engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::DeviceInfo::UseEnvironmentLanguage();
    ShellTest::TearDown();
  }

  static TitleScene* Title() { return dynamic_cast<TitleScene*>(SceneControl::SceneInstance()); }
  static STATE Now() { return Title() ? Title()->State() : STATE::NetworkStatusCheck; }

  // Frames run until the title is in `state`; every state seen at the end of
  // a frame on the way is kept in `seen_`.
  bool To(STATE state, int limit = 600) {
    return RunUntil(
        [&] {
          if (Title() == nullptr) return false;
          if (seen_.empty() || seen_.back() != Now()) seen_.push_back(Now());
          return Now() == state && !Wait::IsActive();
        },
        limit);
  }
  // The frames of the title's opening up to the terms or the loading;
  // `stored` runs in the entry scene, once the game has read its stored
  // values and before the title looks at them.
  void OpenTheTitle(STATE until, const std::function<void()>& stored = {}) {
    if (stored) {
      // The boot's manifest may reset the terms acceptance: after it.
      ASSERT_TRUE(RunUntil([] { return Shown(SCENE_TYPE::Entry) && NetworkControl::IsDone(); }, 600));
      stored();
    }
    Boot();
    ASSERT_TRUE(To(until, 900)) << static_cast<int>(Now());
  }
  template <class P>
  static P* Top() {
    for (Popup* popup : Popup::Opened())
      if (auto* found = dynamic_cast<P*>(popup)) return found;
    return nullptr;
  }
  // The loader reports `state` to the loading task.
  void Loader(AssetControl::STATE state) {
    AssetControl::SetState(state);
    engine_->RunFrames(2);
  }

  std::vector<STATE> seen_;
};

// No stored account: the network check passes to the language (code 2 for
// traditional Chinese), the intro, and the terms once the band's animation
// has run; both pages agreed, the loading; the loader's failure shows the
// download-failed popup, whose OK loads again; Done, and with no account the
// main panel with the back key on. Its start button opens the login choice
// with Guest preselected; a cancelled choice stays in SelectLogin; Guest
// opens the account creation, and giving it up goes back to Main.
TEST_F(TitleFlow, WithoutAnAccountFromTheNetworkCheckToTheMainPanelAndTheLoginChoice) {
  OpenTheTitle(STATE::TermsAndPolicy);
  EXPECT_EQ(LocaleControl::LanguageCode(), 2) << "the language step ran";
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), STATE::Intro), 1);
  TitleView* view = Title()->View();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsIntroAnimCompleted());
  EXPECT_EQ(Popup::OpenCount(), 0) << "no notice without a stored account";

  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(Title()->TermsPage(), page);
    view->OnAgree();  // not ticked: the check popup, the page stays
    engine_->RunFrames(2);
    EXPECT_EQ(Title()->TermsPage(), page);
    ASSERT_GT(Popup::OpenCount(), 0);
    for (Popup* popup : Popup::Opened()) popup->OnOk();
    engine_->RunFrames(2);
    view->OnCheck();
    view->OnAgree();
    engine_->RunFrames(2);
  }
  ASSERT_TRUE(To(STATE::Loading));
  EXPECT_TRUE(NetworkControl::IsTermsAndPolicy());
  EXPECT_FALSE(AssetControl::IsReturnTitle()) << "the return flag is used once";

  Loader(AssetControl::STATE::Except);
  EXPECT_EQ(Now(), STATE::Loading);
  ASSERT_EQ(Popup::OpenCount(), 1) << "the download-failed popup";
  AssetControl::SetIsReturnTitle(true);  // the loading again, still held
  AssetControl::SetState(AssetControl::STATE::None);
  Popup::Opened().front()->OnOk();
  engine_->RunFrames(2);
  EXPECT_EQ(Now(), STATE::Loading);
  EXPECT_TRUE(view->IsLoading());

  EXPECT_FALSE(SceneControl::IsEnableBackButton());
  Loader(AssetControl::STATE::Done);
  EXPECT_EQ(Now(), STATE::Main) << "LoadingDone without an account goes to Main at once";
  EXPECT_TRUE(SceneControl::IsEnableBackButton()) << "LoadingDone switched the back key on";
  EXPECT_FALSE(view->IsLoading());

  view->OnStart();
  ASSERT_TRUE(RunUntil([] { return Top<TitleLoginPopup>() != nullptr; }));
  EXPECT_EQ(Now(), STATE::SelectLogin);
  engine_->RunFrames(2);  // the popup's build sets the toggle
  auto& toggles = Top<TitleLoginPopup>()->toggles;
  ASSERT_GT(toggles.size(), static_cast<size_t>(LOGIN_INDEX::Guest));
  EXPECT_TRUE(toggles[static_cast<size_t>(LOGIN_INDEX::Guest)]->isOn()) << "Guest preselected";
  Top<TitleLoginPopup>()->OnX();
  ASSERT_TRUE(RunUntil([] { return Top<TitleLoginPopup>() == nullptr; }));
  engine_->RunFrames(5);
  EXPECT_EQ(Now(), STATE::SelectLogin) << "a cancelled choice changes nothing";

  view->OnStart();
  ASSERT_TRUE(RunUntil([] { return Top<TitleLoginPopup>() != nullptr; }));
  Top<TitleLoginPopup>()->OnOk();  // the preselected Guest
  ASSERT_TRUE(To(STATE::GuestLogin));
  // The account creation: its notice, then the nickname entry, given up.
  ASSERT_TRUE(RunUntil([] { return Popup::OpenCount() > 0; }));
  for (Popup* popup : Popup::Opened()) popup->OnOk();
  ASSERT_TRUE(RunUntil([] { return Top<InputPopup>() != nullptr; }));
  Top<InputPopup>()->OnX();
  ASSERT_TRUE(To(STATE::Main));
  EXPECT_EQ(Popup::OpenCount(), 0);
  EXPECT_FALSE(LoginControl::IsAccountExists());
}

// A stored account that may log in: the network check goes straight to the
// intro (the language stays), the terms accepted before go straight to the
// loading; the stored-account notice is not shown then. Done runs the login
// decision: the automatic login under the indicator, whose credential the
// server does not know: the login control forgets the account, and
// GuestLogin makes a new player.
TEST_F(TitleFlow, AStoredAccountSkipsTheLanguageAndTheTermsAndLogsInAutomatically) {
  OpenTheTitle(STATE::Loading, [] {
    LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, "guest-nobody-knows", "secret", true);
    LoginControl::SetAuthObjectId(424242);
    NetworkControl::SetIsTermsAndPolicy(true);
    ASSERT_TRUE(LoginControl::IsAccountExists() && LoginControl::IsLoginAvailable());
  });
  EXPECT_EQ(LocaleControl::LanguageCode(), 1) << "no language step with a usable account";
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), STATE::SelectLanguage), 0);
  EXPECT_EQ(Popup::OpenCount(), 0);

  Loader(AssetControl::STATE::Done);
  EXPECT_EQ(Now(), STATE::LoginAuto);
  EXPECT_TRUE(LoadingIndicator::IsActive()) << "the indicator during the automatic login";
  ASSERT_TRUE(To(STATE::GuestLogin)) << static_cast<int>(Now());
  EXPECT_TRUE(RunUntil([] { return !LoadingIndicator::IsActive(); }, 10)) << "the indicator goes with the answer";
  EXPECT_FALSE(LoginControl::IsAccountExists()) << "the unknown credential is forgotten";
}

// The loading's panels by the loader's state: a refused download shows the
// waiting panel; a held download on mobile data asks first (its OK lets it
// go on), and on Wi-Fi goes on without asking; Download shows the loading
// panel of a first download. Then a title opened again with the loader
// already done (the return from the calibration play) goes on at once.
TEST_F(TitleFlow, TheLoadingFollowsTheLoadersStatesAndAReturnAlreadyDoneGoesOnAtOnce) {
  OpenTheTitle(STATE::Loading, [] { NetworkControl::SetIsTermsAndPolicy(true); });
  TitleView* view = Title()->View();
  ASSERT_NE(view, nullptr);

  Loader(AssetControl::STATE::RejectDownload);
  EXPECT_TRUE(view->waitingBase->activeSelf()) << "the waiting panel with its download button";
  EXPECT_FALSE(view->IsLoading());

  engine::Network::SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  AssetControl::SetIsRequireTryDownload(true);
  AssetControl::SetIsDownloading(true);
  engine_->RunFrames(2);
  ASSERT_EQ(Popup::OpenCount(), 1) << "the mobile-data warning";
  EXPECT_EQ(Popup::Opened().front()->GetParam()->title, ViewControl::Text(121601001));
  engine_->RunFrames(5);
  EXPECT_EQ(Popup::OpenCount(), 1) << "asked once";
  EXPECT_TRUE(AssetControl::IsRequireTryDownload());
  Popup::Opened().front()->OnOk();
  ASSERT_TRUE(RunUntil([] { return Popup::OpenCount() == 0; }, 60));
  EXPECT_FALSE(AssetControl::IsRequireTryDownload()) << "OK lets the held download go on";

  engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  AssetControl::SetIsRequireTryDownload(true);
  engine_->RunFrames(2);
  EXPECT_EQ(Popup::OpenCount(), 0) << "no question on Wi-Fi";
  EXPECT_FALSE(AssetControl::IsRequireTryDownload());
  AssetControl::SetIsDownloading(false);

  Loader(AssetControl::STATE::Download);
  EXPECT_FALSE(view->waitingBase->activeSelf());
  EXPECT_TRUE(view->IsLoading());
  EXPECT_EQ(Now(), STATE::Loading);

  // The loader is done before the title opens again.
  AssetControl::SetState(AssetControl::STATE::Done);
  AssetControl::SetIsReturnTitle(true);
  SceneControl::OpenScene(SCENE_TYPE::Title);
  ASSERT_TRUE(RunUntil([] { return Shown(SCENE_TYPE::Title) && Title() != nullptr && Now() == STATE::Main; }, 900));
  EXPECT_FALSE(AssetControl::IsReturnTitle());
  EXPECT_TRUE(SceneControl::IsEnableBackButton());
}

// A stored member whose password the server no longer takes: the automatic
// login fails with a code that does not prove the account gone, so the
// account stays and the network-failure notice shows the code. With the
// password mended, the notice's OK runs the automatic login again, which
// logs the member in. A title opened again for the logged-in player who left
// the tutorial's account confirmation goes from the intro to the creation.
TEST_F(TitleFlow, AFailedAutomaticLoginKeepsTheAccountAndItsNoticeTriesAgain) {
  auto& players = server_.server().State();
  const auto row = players.CreatePlayer();
  players.MakeAccount(row.objectId, "Rowan", 1);
  players.ChangeCredential(row.objectId, 1, "rowan@example.com", "the-right-one");
  OpenTheTitle(STATE::Loading, [] {
    LoginControl::SetupAccount(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, "rowan@example.com", "an-old-one",
                               true);
    LoginControl::SetAuthObjectId(5);
    NetworkControl::SetIsTermsAndPolicy(true);
  });
  Loader(AssetControl::STATE::Done);
  // The loopback answers come in real time: a loaded machine needs more frames.
  ASSERT_TRUE(RunUntil([] { return Popup::OpenCount() > 0; }, 6000));
  EXPECT_EQ(Now(), STATE::LoginAuto);
  EXPECT_TRUE(RunUntil([] { return !LoadingIndicator::IsActive(); }, 10));
  Popup* notice = Popup::Opened().front();
  ASSERT_NE(notice->GetParam(), nullptr);
  EXPECT_EQ(notice->GetParam()->title, ViewControl::Text(ViewControl::FindSystemPopup("OpenNetworkIrreducibleFailedPopup")->title));
  ASSERT_FALSE(notice->GetParam()->messageList.empty());
  EXPECT_EQ(notice->GetParam()->messageList.back(), ViewControl::ErrorDetailLine(-3002, {}));
  EXPECT_EQ(LoginControl::AccountCode(), "rowan@example.com") << "the account stays";
  EXPECT_EQ(LoginControl::AuthObjectId(), 5);
  EXPECT_FALSE(LoginControl::IsLogined());

  LoginControl::SetLoginAccessToken("the-right-one");
  notice->OnOk();
  EXPECT_TRUE(LoadingIndicator::IsActive()) << "the automatic login again";
  // The chain that follows reads tables other tests of this process may
  // have loaded; the road tests follow it to the calibration play.
  ASSERT_TRUE(RunUntil([] { return LoginControl::IsLogined(); }, 6000));
  EXPECT_EQ(Now(), STATE::LoginAuto);
  EXPECT_EQ(UserControl::ObjectID(), row.objectId);
  EXPECT_EQ(LoginControl::AccountCode(), "rowan@example.com");
  // The notice's closing plays out in frames of its own, which a quick login
  // may outrun.
  EXPECT_TRUE(RunUntil([] { return Popup::OpenCount() == 0; }, 120)) << "the notice closes";

  // Logged in and back from the tutorial's account confirmation: the title
  // goes from the intro straight to the account creation.
  LoginControl::SetResetCard(true);
  seen_.clear();
  SceneControl::OpenScene(SCENE_TYPE::Title);
  ASSERT_TRUE(To(STATE::GuestLogin, 900)) << static_cast<int>(Now());
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), STATE::TermsAndPolicy), 0);
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), STATE::Loading), 0);
}

// A stored account code without its authentication id is no usable account:
// the language step runs, and after the loading the main panel follows, not
// the automatic login. The terms accepted before still skip the terms; the
// stored account's notice is for the terms page only.
TEST_F(TitleFlow, AnAccountCodeWithoutItsAuthenticationGoesToTheMainPanel) {
  OpenTheTitle(STATE::Loading, [] {
    LoginControl::SetAccountCode("guest-without-auth");
    NetworkControl::SetIsTermsAndPolicy(true);
    ASSERT_TRUE(LoginControl::IsAccountExists());
    ASSERT_FALSE(LoginControl::IsLoginAvailable());
  });
  EXPECT_EQ(LocaleControl::LanguageCode(), 2);
  Loader(AssetControl::STATE::Done);
  EXPECT_EQ(Now(), STATE::Main);
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), STATE::LoginAuto), 0);
  EXPECT_EQ(Popup::OpenCount(), 0);
  EXPECT_EQ(LoginControl::AccountCode(), "guest-without-auth") << "the decision forgets nothing";
}

// A stored account whose terms are not accepted: the terms page shows under
// the "NOTICE" popup with its "OK".
TEST_F(TitleFlow, TheTermsOfAStoredAccountComeWithTheNotice) {
  OpenTheTitle(STATE::TermsAndPolicy, [] {
    LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, "guest-to-agree", "secret", true);
    LoginControl::SetAuthObjectId(7);
  });
  ASSERT_EQ(Popup::OpenCount(), 1);
  const Popup::Params* params = Popup::Opened().front()->GetParam();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->title, "NOTICE");
  EXPECT_EQ(params->btnOkText, "OK");
  EXPECT_EQ(params->message, ViewControl::Text(124999901));
  Popup::Opened().front()->OnOk();
  engine_->RunFrames(2);
  EXPECT_EQ(Now(), STATE::TermsAndPolicy) << "the notice's OK leaves the terms page to agree to";
  EXPECT_EQ(Title()->TermsPage(), 0);
}

// The network check over the game's own boot: the boot's server check ends
// in each row's answer, and the title opened again shows what that answer
// calls for. The popups that restart the game do so when closed, and the
// boot that follows lets the next row start from a title again.
TEST_F(TitleFlow, TheNetworkCheckShowsWhatTheBootsServerCheckEndedIn) {
  using ST = Client::NetworkHandler::STATUS;
  const std::string page = server_.server().BaseUrl() + "/maintenance/now.html";
  struct Row {
    const char* name;
    ST status;
    int32_t code;
    const char* http;         // the status of a failed HTTP answer
    bool maintenancePage;     // the manifest named a maintenance page
    int32_t title;            // the popup's title text; 0: none
    bool detailIsCode;        // the popup's detail line: the code, else the HTTP status
    bool restarts;            // the game restarts (at once without a popup, else on OK)
  };
  const Row rows[] = {
      {"cancelled: unknown", ST::Canceled, 0, "", false, 0, false, true},
      {"time-out", ST::FailedTimeout, 0, "", false, 121802001, true, true},
      {"server error", ST::FailedAPI, -4001, "", false, 121802001, true, true},
      {"HTTP failure", ST::FailedHttp, 0, "503", false, 121802001, false, true},
      {"maintenance", ST::FailedAPI, -1008, "", false, 122102001, false, true},
      {"maintenance with its page", ST::FailedAPI, -1008, "", true, 0, false, false},
      {"client update", ST::FailedAPI, -2003, "", false, 123102001, false, false},
  };
  OpenTheTitle(STATE::TermsAndPolicy);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Client::NetworkHandler::Request request;
    request.clazz = "Game";
    request.method = "getServerTime";
    auto handle = std::make_shared<Client::NetworkHandler>(std::move(request));
    Response answer;
    answer.code = row.code;
    handle->setResponse(answer);
    handle->status = row.status;
    handle->httpErrorStatus = row.http;
    NetworkControl::SetMaintenanceUrl(row.maintenancePage ? page : "");
    NetworkControl::CheckServerStatus_Step2(handle);
    ASSERT_FALSE(NetworkControl::IsValid());
    const int32_t generation = Restart::Generation();
    SceneControl::OpenScene(SCENE_TYPE::Title);
    if (row.title == 0 && row.restarts) {
      ASSERT_TRUE(RunUntil([&] { return Restart::IsRestarting() || Restart::Generation() > generation; }));
    } else if (row.title == 0) {
      // Headless there is no web view: the page gives the maintenance popup.
      ASSERT_TRUE(RunUntil([] { return SystemPopups::IsOpen(SystemPopup::ServerMaintenance); }));
      EXPECT_EQ(Now(), STATE::NetworkStatusCheck);
      SystemPopups::CloseAll();
      NetworkControl::SetMaintenanceUrl("");
      continue;
    } else {
      ASSERT_TRUE(RunUntil([] { return Shown(SCENE_TYPE::Title) && Popup::OpenCount() > 0; }));
      EXPECT_EQ(Now(), STATE::NetworkStatusCheck);
      ASSERT_EQ(Popup::OpenCount(), 1);
      Popup* popup = Popup::Opened().front();
      const Popup::Params* params = popup->GetParam();
      ASSERT_NE(params, nullptr);
      EXPECT_EQ(params->title, ViewControl::Text(row.title));
      if (row.title == 121802001) {
        ASSERT_FALSE(params->messageList.empty());
        EXPECT_EQ(params->messageList.back(), row.detailIsCode ? ViewControl::ErrorDetailLine(handle->code(), {})
                                                               : ViewControl::HttpDetailLine(row.http));
      }
      if (!row.restarts) {
        // The update popup stays until its OK sends the player to the store
        // and quits (the popup's own test); nothing restarts meanwhile.
        engine_->RunFrames(30);
        EXPECT_EQ(Popup::OpenCount(), 1);
        EXPECT_EQ(Restart::Generation(), generation);
        EXPECT_FALSE(Restart::IsRestarting());
        Popup::CloseAll(true);
        continue;
      }
      popup->OnOk();
      EXPECT_TRUE(Restart::IsRestarting());
    }
    ASSERT_TRUE(RunUntil([] { return !Restart::IsRestarting(); }));
    EXPECT_EQ(Restart::Generation(), generation + 1);
    seen_.clear();
    OpenTheTitle(STATE::TermsAndPolicy);
  }
}

// A server time answer that is no answer at all (here its invocation's
// parameters are not an array) leaves the server state unknown: the game
// restarts, but only a few times in a row; then the network failure popup
// tells it, its OK tries again from the start, and its cancel quits.
TEST_F(TitleFlow, AnUnreadableServerTimeEndsInTheNetworkFailurePopupAfterAFewRestarts) {
  server_.server().Commands().Add("Platform", "getTimestamp", [](const devserver::CommandCall&) {
    devserver::CommandAnswer answer;
    answer.resultJson = "1767193199000";
    answer.invoke.push_back({"pushed", "{}"});
    return answer;
  });
  NetworkControl::ClearUnreadableChecks();
  const int32_t generation = Restart::Generation();
  ASSERT_TRUE(RunUntil([] { return Shown(SCENE_TYPE::Title) && Popup::OpenCount() > 0; }, 4000));
  // The first two answers restarted the game; the third told the failure.
  EXPECT_EQ(Restart::Generation() - generation, NetworkControl::kUnreadableChecksBeforeNotice - 1);
  EXPECT_EQ(NetworkControl::UnreadableChecksInARow(), NetworkControl::kUnreadableChecksBeforeNotice);
  Popup* popup = Popup::Opened().front();
  ASSERT_NE(popup->GetParam(), nullptr);
  const SystemPopupRow* row = ViewControl::FindSystemPopup("OpenNetworkFailedPopup");
  EXPECT_EQ(popup->GetParam()->title, ViewControl::Text(row->title));
  EXPECT_FALSE(popup->GetParam()->btnCancelText.empty()) << "retry or quit";
  popup->OnOk();
  EXPECT_TRUE(Restart::IsRestarting());
  EXPECT_EQ(NetworkControl::UnreadableChecksInARow(), 0);
  ASSERT_TRUE(RunUntil([] { return !Restart::IsRestarting(); }));
}

}  // namespace
}  // namespace gn
