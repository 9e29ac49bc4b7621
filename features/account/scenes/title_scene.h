#pragma once
// The title scene's controller: it checks that the boot connection
// succeeded, sets the language, shows the intro, has the terms accepted,
// loads the master data with its gauge and download prompts, and logs the
// player in: automatically with a usable stored account, else through the
// login choice (a new guest through account creation). At the end it opens
// the lobby, or first the media download, or, for a player who has not done
// the tutorial, the timing-calibration play.
//
// An automatic login that fails with a code that does not prove the account
// gone keeps the account: the network-failure notice with the code, whose OK
// tries the automatic login again.

#include <memory>
#include <string>

#include "app/shell/network_control.h"
#include "app/shell/scene.h"
#include "data/asset/asset_control.h"
#include "features/account/login/login_control.h"
#include "features/account/scenes/title_login_assist.h"

namespace gn {

class TitleView;
class TipView;

class TitleScene : public Scene {
 public:
  enum class STATE : int32_t {
    NetworkStatusCheck = 0,
    SelectLanguage = 1,
    Intro = 2,
    TermsAndPolicy = 3,
    Loading = 4,
    LoadingDone = 5,
    Main = 6,
    CreateUser = 7,
    SelectLogin = 8,
    GuestLogin = 9,
    MembershipLogin = 10,
    GoogleLogin = 11,
    LoginSNS = 12,
    LoginAuto = 13,
    NextScene = 15,
    ResourceDownload = 16,
  };
  using LOGIN_INDEX = TitleLoginPopup::LOGIN_INDEX;

  void OnOpen() override;
  void OnClose() override;
  void OnUpdate() override;
  void OnBack() override;

  STATE State() const { return state_; }
  int32_t TermsPage() const { return termsPage_; }
  TitleView* View() const { return view_; }

  // What the network check does with the boot connection's outcome.
  enum class NETWORK_CHECK : int32_t {
    Intro = 0,             // valid, with a stored account that may log in
    SelectLanguage = 1,    // valid otherwise
    Restart = 2,           // soft restart
    WaitAndCheck = 3,      // a 1.0 s wait under the touch lock, then the check again
    MaintenancePage = 4,   // the maintenance page of the manifest
    MaintenancePopup = 5,  // the server-maintenance popup, whose close restarts
    FailedPopup = 6,       // the network-failure popup with the code; its close restarts
    UpdatePopup = 7,       // the client-update popup
    HttpErrorPopup = 8,    // the HTTP error popup with the status; its close restarts
    NotConnected = 9,      // the not-connected popup (OK opens the boot again)
    UnreadablePopup = 10,  // the network-failure popup after unreadable checks in a row: retry or quit
  };
  struct NetworkCheckInput {
    bool valid = false;         // the boot connection completed
    bool accountUsable = false; // a stored account that may log in
    bool connected = false;     // the device reports a connection
    bool isRetry = false;       // the check already waited once
    NetworkControl::SERVER_STATE server = NetworkControl::SERVER_STATE::Unknwon;
    bool hasMaintenanceUrl = false;
    int32_t unreadableInARow = 0;  // server checks in a row that could not be read
  };
  static NETWORK_CHECK NetworkCheck(const NetworkCheckInput& in);

  // The login decision's social connect steps: every step 1 (an account
  // creation left midway) is undone and cleared; of the steps 2 the first in
  // the order Google, Facebook, Apple is the one to resume (None: none).
  static LOGIN_INDEX SettleConnectSteps();

  // Each frame of the loading: lets held table and media downloads go on at
  // once on Wi-Fi, else after the mobile-data warning (any other answer quits).
  void CheckTryDownload();

 private:
  void Enter(STATE state);
  void SetStateNetworkStatusCheck();
  void RetryAfterWait(bool restartBoot);
  void SetStateSelectLanguage();
  void SetStateIntro();
  void UpdateIntro();
  void SetStateTermsAndPolicy();
  void OnTermsEvent(int32_t event, bool checked);
  void ShowTermsPage();
  void SetStateLoading();
  void UpdateLoading();
  void SetStateLoadingDone();
  void ExcuteLogin();
  void SetStateLoginAuto();
  void SetStateMain();
  void SetStateSelectLogin(LOGIN_INDEX toggle);
  void SetStateMembershipLogin();
  void SetStateGuestLogin();
  void SetStateSocialSignIn(LOGIN_INDEX index);
  void OnSignedIn(LOGIN_INDEX index, const SNSLoginResult& result);
  void OnKnownIdentity(LOGIN_INDEX index, const SNSLoginResult& result);
  void OnNewIdentity(LOGIN_INDEX index, const SNSLoginResult& result);
  void BackToChoice(LOGIN_INDEX index);
  void SetStateLoginSNS(const SNSLoginResult& result, bool isNewAccount);
  void SetStateNextScene();
  void SetStateResourceDownload();
  void UpdateMemberOfProvider();
  void OpenLobby();
  void AfterLoginRewards(const std::optional<LoginControl::ProvideList>& list);

  // Runs `f` only while this scene is still open.
  template <class F>
  auto Guard(F f) {
    return [alive = alive_, f = std::move(f)](auto&&... args) {
      if (*alive) f(std::forward<decltype(args)>(args)...);
    };
  }

  TitleView* view_ = nullptr;
  TipView* tipView_ = nullptr;
  STATE state_ = STATE::NetworkStatusCheck;
  std::string versionString_;
  AssetControl::STATE loadingState_ = AssetControl::STATE::None;
  LOGIN_INDEX backupIndex_ = LOGIN_INDEX::None;
  SNSLoginResult backupResult_;  // the social sign-in kept with backupIndex_
  bool isNewSNSAccount_ = false;
  bool isRetry_ = false;
  int32_t termsPage_ = 0;
  bool termsBound_ = false;
  bool newGameBound_ = false;
  std::shared_ptr<bool> tryDownloadPopupOpen_ = std::make_shared<bool>(false);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(false);
};

}  // namespace gn
