/*
 * Drives the title screen as a chain of states: boot check, language, intro, terms, asset loading,
 * login, media download and finally the lobby. A SetState method records its state, updates the
 * view if there is one, and then either moves straight on or leaves a callback or polling task to
 * pick the next state. UpdateLoading serves both the first asset load and the later media
 * download, and both end in ExcuteLogin, which decides again from the account's current state. A
 * login that finishes before the media is complete is remembered in backupIndex_ and
 * backupResult_, so it is not asked for twice. The connect steps 0, 1 and 2 mark how far a new
 * social account got, so that an interrupted one can be undone or resumed at the next start.
 */
#include "features/account/scenes/title_scene.h"

#include <functional>
#include <random>
#include <string>
#include <utility>

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/sleep_timeout_wrapper.h"
#include "app/shell/system_control.h"
#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "app/ui/wait.h"
#include "client/command/account.h"
#include "client/response_code.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "data/tip_view.h"
#include "engine/device/device_info.h"
#include "features/account/login/sequential_login.h"
#include "features/account/player/user_control.h"
#include "features/account/scenes/create_user_assist.h"
#include "features/account/scenes/login_assist.h"
#include "features/account/scenes/title_view.h"
#include "features/card_book/emblem_info.h"
#include "features/reward/provide_control.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "foundation/debug_x.h"
#include "foundation/network_status_check.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"
#include "services/ad/ad_control.h"
#include "services/tracking/tracking_business_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {

namespace {

using NetworkStatusCheck = Ext::NetworkStatusCheck;
using LOGIN_INDEX = TitleLoginPopup::LOGIN_INDEX;

bool OnWifi() { return NetworkStatusCheck::GetNetworkType() == NetworkStatusCheck::NETWORK_STATUS_TYPE::WIFI; }

// The media download asks its questions through these hooks. They hold only the answer callbacks
// they are given and nothing of the scene. The confirm hook ends a running indicator before its
// popup opens and passes the OK flag on, while the network popup reports only that it was closed,
// whatever was pressed.
MediaDownload::Hooks DownloadHooks() {
  MediaDownload::Hooks hooks;
  hooks.confirm = [](const std::string& message, std::function<void(bool)> answer) {
    if (LoadingIndicator::IsActive()) LoadingIndicator::Complete();
    ViewControl::OpenLocalePopup(MediaDownload::DOWNLOAD_SIZE_POPUP, message,
                                 [answer = std::move(answer)](bool ok) { answer(ok); });
  };
  hooks.isConnected = [] { return NetworkStatusCheck::CheckStatus(); };
  hooks.networkPopup = [](std::function<void()> closed) {
    ViewControl::OpenNetworkNotConnectedPopup([closed = std::move(closed)](Popup*, Popup::Result&) { closed(); });
  };
  return hooks;
}

std::string Text(int32_t code) { return ViewControl::Text(code); }

// Only http and https addresses from the locale table are opened.
bool IsWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

// The terms pages' texts: agree button, address, checked and unchecked sprite.
constexpr int32_t kTermsTexts[2][4] = {{200103004, 200103005, 200103006, 200103007},
                                       {200103008, 200103009, 200103010, 200103011}};

}  // namespace

// The boot check must stay the last call. It can run on into the intro within the same call, and
// the later states read view_ and versionString_, which are set up here first.
void TitleScene::OnOpen() {
  *alive_ = true;
  MediaDownload::SetHooks(DownloadHooks());
  // The cast gives null when the component is of another type, just as a missing component does.
  // The states therefore test view_ before using it, and the flow can go on without a view.
  view_ = SceneViewComponent ? dynamic_cast<TitleView*>(SceneViewComponent.get()) : nullptr;
  CrashReportControl::SetUserId(std::to_string(Client::userObjectID()));
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
  BgmPlayer::PlaySingle(AssetControl::BGM_MAIN, true, 0.7f, true, true);
  SleepTimeoutWrapper::SetNeverSleep();
  if (view_ != nullptr) view_->SetStaticTexts(Text(101), Text(102), Text(104), Text(103), Text(101));
  versionString_ = VersionControl::VersionStringDistribution();
  if (LocaleControl::LanguageBuiltInType() == Language::koKR) LocaleControl::SetLanguageCode(int16_t{1});
  VAMPControl::initialize(
      LocaleControl::LanguageBuiltInType() == Language::enUS ? VAMPControl::Region::Japan : VAMPControl::Region::Taiwan,
      UserControl::IsAgeLimit());
  ADControl::CreateOfferwallPlacement();
  SetStateNetworkStatusCheck();
}

// The alive flag drops before the three assists close, so anything that reads it while they close
// already sees a closed scene. Clearing view_ makes the null tests in the other methods take
// effect from here on.
void TitleScene::OnClose() {
  *alive_ = false;
  TitleLoginAssist::Close();
  LoginAssist::Close();
  SequentialLoginAssist::Close();
  view_ = nullptr;
  SceneControl::SetIsUpdateGC(true);
}

void TitleScene::OnUpdate() {}

void TitleScene::OnBack() { ViewControl::OpenExitPopup(); }

// Keeps the scene's own copy of the state beside the one given to SetState. UpdateLoading and
// SetStateResourceDownload compare state_, so a state change that bypassed this method would
// mislead them.
void TitleScene::Enter(STATE state) {
  state_ = state;
  SetState(state);
}

// Decides from the input alone and has no side effects; the caller carries the decision out. The
// order of the tests is the rule: a valid boot wins over everything, then a missing connection or
// a used-up retry, and only then the server state. With valid false, connected true, isRetry true
// and server Maintenance, the answer is NotConnected.
TitleScene::NETWORK_CHECK TitleScene::NetworkCheck(const NetworkCheckInput& in) {
  using SS = NetworkControl::SERVER_STATE;
  if (in.valid) return in.accountUsable ? NETWORK_CHECK::Intro : NETWORK_CHECK::SelectLanguage;
  // The retry flag limits the quiet waiting to one round. The first Online or unknown answer gives
  // WaitAndCheck; if the boot is still not valid after that wait, the player is asked instead of
  // waiting again.
  if (!in.connected || in.isRetry) return NETWORK_CHECK::NotConnected;
  switch (in.server) {
    case SS::Unknwon:
      // Below the limit an unreadable answer leads to a restart without a word. Once the count
      // reaches the limit, the player gets a popup and chooses between restarting and quitting.
      return in.unreadableInARow >= NetworkControl::kUnreadableChecksBeforeNotice ? NETWORK_CHECK::UnreadablePopup
                                                                                 : NETWORK_CHECK::Restart;
    case SS::Maintenance: return in.hasMaintenanceUrl ? NETWORK_CHECK::MaintenancePage : NETWORK_CHECK::MaintenancePopup;
    case SS::TimeOut:
    case SS::Error: return NETWORK_CHECK::FailedPopup;
    case SS::Updated: return NETWORK_CHECK::UpdatePopup;
    case SS::Failed: return NETWORK_CHECK::HttpErrorPopup;
    case SS::Online:
    default: return NETWORK_CHECK::WaitAndCheck;  // Online, or a state this client does not know
  }
}

// Collects all inputs once, then acts on the single answer of NetworkCheck. It runs at opening and
// again after each wait in RetryAfterWait, so it must cope with being entered repeatedly.
void TitleScene::SetStateNetworkStatusCheck() {
  Enter(STATE::NetworkStatusCheck);
  NetworkCheckInput in;
  in.valid = NetworkControl::IsValid();
  in.accountUsable = LoginControl::IsAccountExists() && LoginControl::IsLoginAvailable();
  // The device's connection is asked only when the boot did not complete.
  in.connected = !in.valid && NetworkStatusCheck::CheckStatus();
  in.isRetry = isRetry_;
  in.server = NetworkControl::ServerState();
  in.hasMaintenanceUrl = !NetworkControl::MaintenanceUrl().empty();
  in.unreadableInARow = NetworkControl::UnreadableChecksInARow();
  const auto restart = [](Popup*, Popup::Result&) { SystemControl::Reset(); };
  switch (NetworkCheck(in)) {
    case NETWORK_CHECK::Intro: return SetStateIntro();
    // Language is taken from the device only when no account can log in. With a usable account the
    // Intro branch skips that step and leaves the language setting untouched.
    case NETWORK_CHECK::SelectLanguage: return SetStateSelectLanguage();
    case NETWORK_CHECK::Restart: return SystemControl::Reset();
    case NETWORK_CHECK::WaitAndCheck: return RetryAfterWait(false);
    // Opens the notice and starts nothing else, so the scene stays in this state.
    case NETWORK_CHECK::MaintenancePage: return NetworkControl::OpenMaintenanceNoticeURL();
    case NETWORK_CHECK::MaintenancePopup: ViewControl::OpenServerMainternancePopup(restart); return;
    case NETWORK_CHECK::FailedPopup:
      ViewControl::OpenNetworkIrreducibleFailedPopup(NetworkControl::ServerStateErrCode(), {}, restart);
      return;
    case NETWORK_CHECK::UpdatePopup: ViewControl::OpenClientUpdatedPopup(); return;
    case NETWORK_CHECK::HttpErrorPopup:
      ViewControl::OpenHttpIrreducibleErrorPopup(NetworkControl::ServerStateErrHttpStatus(), restart);
      return;
    case NETWORK_CHECK::UnreadablePopup:
      // Uses only static controls and captures nothing, so it needs no Guard. On OK the count is
      // cleared before the restart, so that the next boot does not start at the limit and show
      // this popup again at once.
      ViewControl::OpenNetworkFailedPopup(ResponseCode::EXCEPT, {}, [](Popup*, Popup::Result& result) {
        if (!result.isOk) return SystemControl::Quit();
        NetworkControl::ClearUnreadableChecks();
        SystemControl::Reset();
      });
      return;
    case NETWORK_CHECK::NotConnected: break;
  }
  // Cancel quits. OK opens the network control first and then waits, which gives the new attempt
  // one second before its result is read.
  ViewControl::OpenNetworkNotConnectedPopup(Guard([this](Popup*, Popup::Result& result) {
    if (!result.isOk) return SystemControl::Quit();
    NetworkControl::Open();
    RetryAfterWait(true);
  }));
}

// The indicator on, a 1.0 s wait under the touch lock, then the check again.
void TitleScene::RetryAfterWait(bool restartBoot) {
  LoadingIndicator::Active();
  Wait::Active(1.0f, true, Guard([this, restartBoot](WaitData&) {
                 // Waiting on the same boot marks the next check as a retry. A restarted boot
                 // clears the mark, because otherwise the next check would fall into NotConnected
                 // whatever the server answered, unless the boot had become valid by then.
                 isRetry_ = !restartBoot;
                 LoadingIndicator::Complete();
                 SetStateNetworkStatusCheck();
               }));
}

// The player chooses nothing here: the device language is converted, stored and sent as a
// targeting value, and the intro follows at once.
void TitleScene::SetStateSelectLanguage() {
  Enter(STATE::SelectLanguage);
  const Language language = LanguageConvert::ConvertLanguage(engine::DeviceInfo::Language());
  LocaleControl::SetLanguageCode(language);
  TrackingControl::SetTargetingData("Language", std::to_string(static_cast<int32_t>(language)));
  SetStateIntro();
}

void TitleScene::SetStateIntro() {
  Enter(STATE::Intro);
  // The login test comes first, so ResetCard is not called here for a player who is not logged in.
  // When both hold, the intro, terms and loading are skipped and account creation opens directly.
  if (LoginControl::IsLogined() && LoginControl::ResetCard()) return SetStateGuestLogin();
  std::vector<std::string> urls;
  const auto& list = EmblemInfo::OrderList();
  // An empty list must skip this block, since the remainder by its size would divide by zero. The
  // view then gets an empty list of addresses.
  if (!list.empty()) {
    std::random_device random;
    const size_t start = static_cast<size_t>(random()) % list.size();
    // Rotates the list to a random start while keeping its order, so each entry appears exactly
    // once. With 5 entries and start 3 the order is 3, 4, 0, 1, 2.
    for (size_t i = 0; i < list.size(); ++i) urls.push_back(list[(start + i) % list.size()].emblemImageUrl);
  }
  if (view_ != nullptr) view_->ShowIntro(&urls);
  AddStateTask(SceneTask::Of<&TitleScene::UpdateIntro>(this));
}

void TitleScene::UpdateIntro() {
  // Polled until the animation ends. Without a view there is no animation to wait for, so the
  // terms follow at once.
  if (view_ == nullptr || view_->IsIntroAnimCompleted()) SetStateTermsAndPolicy();
}

void TitleScene::SetStateTermsAndPolicy() {
  Enter(STATE::TermsAndPolicy);
  if (NetworkControl::IsTermsAndPolicy()) return SetStateLoading();
  // An account that exists without accepted terms gets an extra notice. The notice has no callback
  // here and does not hold up the flow: the first terms page is set up right after it.
  if (LoginControl::IsAccountExists()) {
    auto p = std::make_shared<Popup::Params>();
    p->icon = Text(120501001);
    p->title = "NOTICE";
    p->message = Text(124999901);
    p->btnOkText = "OK";
    ViewControl::OpenNoticePopup(p);
  }
  termsPage_ = 0;
  ShowTermsPage();
  // The handlers are bound once, even if this state is entered again. They read termsPage_ at the
  // moment of the press, so the same binding serves both pages.
  if (view_ != nullptr && !termsBound_) {
    termsBound_ = true;
    using E = TitleView::EVENT;
    // These three share one handler. Only the link has a case of its own in OnTermsEvent; ticking
    // and unticking just play the sound.
    for (E e : {E::LinkTerms, E::CheckTerms, E::UncheckTerms}) {
      view_->BindEvent(e, Guard([this, e](int32_t, const std::any&) { OnTermsEvent(static_cast<int32_t>(e), false); }));
    }
    view_->BindEvent(E::AgreeTerms, Guard([this](int32_t, const std::any& checked) {
                       // The pointer form of any_cast gives null instead of throwing when the
                       // value is not a bool. A missing or foreign value therefore counts as
                       // unticked.
                       const bool* on = std::any_cast<bool>(&checked);
                       OnTermsEvent(static_cast<int32_t>(E::AgreeTerms), on != nullptr && *on);
                     }));
  }
}

// Reads the table without a range check, so termsPage_ must be 0 or 1 here; both callers see to
// that. The address in column 1 is not shown, only read when the link is pressed.
void TitleScene::ShowTermsPage() {
  if (view_ == nullptr) return;
  const auto& texts = kTermsTexts[termsPage_];
  view_->ShowTerms(Text(texts[0]), Text(texts[2]), Text(texts[3]));
}

void TitleScene::OnTermsEvent(int32_t event, bool checked) {
  using E = TitleView::EVENT;
  SoundFx::Play(Popup::SelectSound);
  switch (static_cast<E>(event)) {
    case E::LinkTerms: {
      // termsPage_ is 2 once both pages are agreed. A late press on the link then uses the last
      // page's address instead of reading past the table.
      const std::string url = Text(kTermsTexts[termsPage_ < 2 ? termsPage_ : 1][1]);
      if (IsWebAddress(url)) {
        ViewControl::OpenWebBrowser(url, 1.0f, true);
      } else {
        Ext::DebugX::LogWarning("title: the terms address is no web address; it is not opened");
      }
      return;
    }
    case E::AgreeTerms:
      if (!checked) {
        ViewControl::OpenNeedPolicyCheckAgreePopup();
        return;
      }
      if (termsPage_ >= 2) return;  // a late second press
      // The first agreement moves page 0 to 1 and shows the second page. The next one moves 1 to
      // 2, hides the terms, stores the acceptance and starts loading.
      ++termsPage_;
      if (termsPage_ < 2) return ShowTermsPage();
      if (view_ != nullptr) view_->HideTerms();
      if (!NetworkControl::IsTapjoyTutorialFinish())
        TrackingControl::TrackEvent("08_connecting", "3_AgreeTerm", 1);
      // This flag is the one SetStateTermsAndPolicy tests to skip the pages. The date is stored in
      // seconds, so 5000 ms becomes 5.
      NetworkControl::SetIsTermsAndPolicy(true);
      NetworkControl::SetIsUpdatePolicyToServer(true);
      NetworkControl::SetTermsAndPolicyAcceptDate(TimeControl::CurrentTimeMs() / 1000);
      SetStateLoading();
      return;
    default: return;
  }
}

// Entered after the terms and again when the player retries a failed load, so everything it sets
// must be fit for a second run.
void TitleScene::SetStateLoading() {
  Enter(STATE::Loading);
  if (view_ != nullptr) {
    view_->ShowVersion(versionString_);
    view_->ShowLoading(TitleView::LOADING_TYPE::LoadingAsset);
    view_->StartLoadingGauge();
    view_->SetTip(ViewControl::GetLoadingTip());
  }
  *tryDownloadPopupOpen_ = false;
  // Forgets the last state handled, so that UpdateLoading reacts even if the loader reports the
  // same one again. Without this, a second Except after a retry would show no popup.
  loadingState_ = AssetControl::STATE::None;
  // On a return to the title the asset control is not opened again; UpdateLoading works with
  // whatever state it is in. The flag is used up here, so the next entry opens it normally. Open
  // is told whether the device is off Wi-Fi.
  if (AssetControl::IsReturnTitle()) {
    AssetControl::SetIsReturnTitle(false);
  } else {
    AssetControl::Open(!OnWifi());
  }
  AddStateTask(SceneTask::Of<&TitleScene::UpdateLoading>(this));
}

// Draws the progress on every run but handles each loader state only when it changes, so popups
// and view switches happen once per change. state_ tells whether the run belongs to the first load
// or to the media download.
void TitleScene::UpdateLoading() {
  // The factor keeps the last part of the gauge for Done: a progress of 1.0 is drawn as 0.99, and
  // only the Done case fills it to 1.0.
  if (view_ != nullptr) view_->UpdateLoadingGauge(AssetControl::Progress() * 0.99f);
  // Must come before the early return below, because a download can need the player's consent
  // while the loader state stays the same.
  CheckTryDownload();
  const AssetControl::STATE now = AssetControl::State();
  if (now == loadingState_) return;
  // The media download ends in Done only once it has completed; a loader
  // still Done from the master data is no answer yet.
  if (state_ == STATE::ResourceDownload && now == AssetControl::STATE::Done &&
      !MediaDownload::IsResourceDownloadComplete())
    return;
  // Stored only after the media test above. A Done turned away there still counts as unhandled and
  // is looked at again on the next run.
  loadingState_ = now;
  using S = AssetControl::STATE;
  switch (now) {
    case S::RejectDownload:
      if (view_ != nullptr) {
        view_->HideLoading();
        view_->ShowWaiting();
        // The handler captures nothing of the scene. It only passes the consent to the media
        // download, and the loader's next state change then moves the view on.
        view_->BindEvent(TitleView::EVENT::DownloadConfirm, [](int32_t, const std::any&) {
          SoundFx::Play(Popup::SelectSound);
          MediaDownload::OnDownloadConfirm();
        });
      }
      break;
    case S::Download:
      if (view_ != nullptr) {
        // The media download can start after the main panel was shown, so the panel is hidden
        // first. During the first load there is no such step.
        if (state_ == STATE::ResourceDownload) view_->HideMain();
        view_->HideWaiting();
        view_->ShowLoading();
        view_->StartLoadingGauge();
        // An installed version of 0 is tested first, so a first installation is labelled Download
        // even if the control also reports an update.
        view_->ShowLoading(AssetControl::InstalledAssetVersion() == 0 ? TitleView::LOADING_TYPE::Download
                           : AssetControl::IsUpdating()               ? TitleView::LOADING_TYPE::Updating
                                                                      : TitleView::LOADING_TYPE::Loading);
      }
      break;
    case S::Done:
      if (view_ != nullptr) {
        view_->UpdateLoadingGauge(1.0f);
        view_->HideLoading();
      }
      // The media download ends here too. A player who is logged in by then goes from ExcuteLogin
      // to SetStateNextScene, which now finds the media complete.
      SetStateLoadingDone();
      break;
    case S::Except: {
      // A data folder that cannot be written is no network failure: the
      // storage message says so, and its OK loads again like the other.
      auto again = Guard([this](Popup*, Popup::Result& result) {
        if (!result.isOk) return SystemControl::Reset();
        if (LoadingIndicator::IsActive()) LoadingIndicator::Complete();
        // A failed media download also comes back through the Loading state. Once that load ends
        // in Done, the login decision runs again and leads back to the media download if it is
        // still incomplete.
        SetStateLoading();
        LocaleControl::Open();
      });
      if (AssetControl::IsStorageFailed())
        ViewControl::OpenClientStorageErrorPopup(0, AssetControl::StorageFailedFile(), std::move(again));
      else
        ViewControl::OpenDownloadFailedPopup(std::move(again));
      break;
    }
    case S::UpdatedClientVersion: ViewControl::OpenClientUpdatedPopup(); break;
    default: break;
  }
}

// Does something only while a download is running that waits for a go-ahead. On Wi-Fi it is given
// without asking; otherwise the player decides, and refusing quits the app.
void TitleScene::CheckTryDownload() {
  if (*tryDownloadPopupOpen_ || !AssetControl::IsRequireTryDownload() || !AssetControl::IsDownloading()) return;
  if (OnWifi()) {
    AssetControl::TryDownload();
    return;
  }
  *tryDownloadPopupOpen_ = true;
  // The flag was raised just before this call, so the next run of UpdateLoading cannot open a
  // second warning. The callback holds a copy of the flag's pointer rather than the scene, and can
  // lower it without touching scene members.
  ViewControl::OpenDownloadByDataWarningPopup_WithSetupWifi(
      [open = tryDownloadPopupOpen_](Popup* popup, Popup::Result& result) {
        // A warning that could not be shown is no answer: the hold stays.
        if (popup == nullptr) {
          Ext::DebugX::LogError("title: the mobile-data warning could not be shown; downloads stay held");
          return;
        }
        *open = false;
        if (result.isOk) {
          AssetControl::TryDownload();
        } else {
          SystemControl::Quit();
        }
      });
}

void TitleScene::SetStateLoadingDone() {
  Enter(STATE::LoadingDone);
  SceneControl::SetIsEnableBackButton(true);
  ExcuteLogin();
}

// Step 1 is set before the account creation window opens, step 2 before the login request, and 0
// once either is settled. With Google at 1 and Facebook and Apple at 2, Google is signed out and
// set to 0, Facebook is returned, and Apple keeps its 2 for a later pass.
TitleScene::LOGIN_INDEX TitleScene::SettleConnectSteps() {
  // Steps 1: an account creation for a social identity that the app left
  // midway is undone.
  if (LoginControl::ConnectingGoogleStep() == 1) {
    GoogleSignInControl::OnSignOut();
    LoginControl::SetConnectingGoogleStep(0);
  }
  if (LoginControl::ConnectingFacebookStep() == 1) {
    FacebookControl::OnSignOut();
    LoginControl::SetConnectingFacebookStep(0);
  }
  if (LoginControl::ConnectingAppleStep() == 1) {
    AppleLoginControl::Close();
    LoginControl::SetConnectingAppleStep(0);
  }
  // Steps 2: only the first pending social login in this order is resumed.
  if (LoginControl::ConnectingGoogleStep() == 2) return LOGIN_INDEX::Google;
  if (LoginControl::ConnectingFacebookStep() == 2) return LOGIN_INDEX::Facebook;
  if (LoginControl::ConnectingAppleStep() == 2) return LOGIN_INDEX::Apple;
  return LOGIN_INDEX::None;
}

void TitleScene::ExcuteLogin() {
  // A social login that was sent but not confirmed is resumed with a new
  // sign-in as a new account; a failed sign-in ends on popup 55, whose OK
  // goes to the main panel.
  const LOGIN_INDEX resumed = SettleConnectSteps();
  if (resumed != LOGIN_INDEX::None) {
    auto answered = Guard([this, resumed](const SNSLoginResult& result) {
      // Only the answer of the provider being resumed counts; a success reported for another one
      // is treated as a failure.
      const bool ok = (resumed == LOGIN_INDEX::Google && result.google && result.google->isSuccess) ||
                      (resumed == LOGIN_INDEX::Facebook && result.facebook && result.facebook->isSuccess) ||
                      (resumed == LOGIN_INDEX::Apple && result.apple && result.apple->isSuccess);
      if (ok) return SetStateLoginSNS(result, true);
      // Kept as its own callback because it has two uses: directly after a failed sign-in, or
      // after popup 1002 has first named the system requirement for Apple. Nothing in it resets
      // the connect step.
      auto notice = Guard([this, resumed] {
        ViewControl::OpenLocalePopup(55, Guard([this, resumed](bool okPressed) {
                                       if (!okPressed) return;
                                       if (resumed == LOGIN_INDEX::Google) GoogleSignInControl::OnSignOut();
                                       SetStateMain();
                                     }));
      });
      if (resumed == LOGIN_INDEX::Apple && result.apple && result.apple->error == "NEED_IOS13") {
        ViewControl::OpenLocalePopup(1002, [notice](bool) { notice(); });
        return;
      }
      notice();
    });
    // Resuming differs from a sign-in the player starts: Google uses its silent variant, and Apple
    // gets true where SetStateSocialSignIn passes false.
    if (resumed == LOGIN_INDEX::Google) return GoogleSignInControl::OnSignInSilently(answered);
    if (resumed == LOGIN_INDEX::Facebook) return FacebookControl::OnSignIn(answered, false);
    return AppleLoginControl::Open(answered, true);
  }
  // Without a usable account the player has to choose, so the main panel opens. A session that is
  // already logged in, as after the media download, goes on directly; only the remaining case logs
  // in automatically.
  if (!LoginControl::IsAccountExists() || !LoginControl::IsLoginAvailable()) return SetStateMain();
  if (LoginControl::IsLogined()) return SetStateNextScene();
  SetStateLoginAuto();
}

// Compares before storing, so the targeting value is sent only when the provider differs from the
// one last recorded.
void TitleScene::UpdateMemberOfProvider() {
  const auto provider = static_cast<int32_t>(LoginControl::Provider());
  if (LoginControl::MemberofProvider() == provider) return;
  LoginControl::SetMemberofProvider(provider);
  TrackingControl::SetTargetingData("Member", std::to_string(provider));
}

void TitleScene::AfterLoginRewards(const std::optional<LoginControl::ProvideList>& list) {
  // No list and an empty list are treated alike: no reward window, straight on. Otherwise older
  // rewards are cleared first, so the window shows only those of this login, and closing it in any
  // way leads to the next scene.
  if (!list || list->empty()) return SetStateNextScene();
  ProvideControl::Clear();
  ProvideControl::AddRewards(*list, "", 0);
  ProvideControl::Param param;
  param.type = ProvideControl::TYPE::All;
  param.icon = Text(30121001);
  param.title = Text(30122001);
  param.message = Text(15);
  param.okText = Text(30124001);
  ProvideControl::Open(param, Guard([this](bool) { SetStateNextScene(); }), "");
}

void TitleScene::SetStateLoginAuto() {
  Enter(STATE::LoginAuto);
  LoadingIndicator::Active();
  LoginControl::LoginAuto(Guard([this](int32_t result, const std::optional<LoginControl::ProvideList>& list) {
    LoadingIndicator::Complete();
    if (result == ResponseCode::OK) {
      UpdateMemberOfProvider();
      return AfterLoginRewards(list);
    }
    // Must be tested before the account check below. If the account has already been dropped by
    // then, that check would send the player to the main panel instead of to account creation.
    if (result == ResponseCode::NOT_EXIST_USER) return SetStateGuestLogin();
    // The login control has already forgotten what the code proves gone.
    if (!LoginControl::IsAccountExists() || !LoginControl::IsLoginAvailable()) return SetStateMain();
    // Anything else (a failed step, a transport code) keeps the account: the
    // notice with the code, whose OK tries again.
    ViewControl::OpenNetworkIrreducibleFailedPopup(result, {},
                                                   Guard([this](Popup*, Popup::Result&) { SetStateLoginAuto(); }));
  }));
}

void TitleScene::SetStateMain() {
  Enter(STATE::Main);
  if (view_ == nullptr) return;
  view_->ShowMain();
  // Fills the intro only when the view is not showing it already, in plain list order rather than
  // from a random start.
  if (!view_->IsShowTitleIntro()) {
    std::vector<std::string> urls;
    for (const auto& emblem : EmblemInfo::OrderList()) urls.push_back(emblem.emblemImageUrl);
    view_->ShowIntro(&urls);
  }
  if (view_->IsShowVersion()) view_->ShowVersion(versionString_);
  // Failed and cancelled logins lead back here, so the button is bound only the first time.
  if (!newGameBound_) {
    newGameBound_ = true;
    view_->BindEvent(TitleView::EVENT::NewGame, Guard([this](int32_t, const std::any&) {
                       SoundFx::Play(Popup::SelectSound);
                       SetStateSelectLogin(LOGIN_INDEX::Guest);
                     }));
  }
}

void TitleScene::SetStateSelectLogin(LOGIN_INDEX toggle) {
  Enter(STATE::SelectLogin);
  // A remembered login means the sign-in already succeeded and only the media was outstanding. The
  // choice popup is skipped and the matching state finishes the job.
  if (backupIndex_ == LOGIN_INDEX::Membership) return SetStateMembershipLogin();
  if (backupIndex_ == LOGIN_INDEX::Google || backupIndex_ == LOGIN_INDEX::Facebook ||
      backupIndex_ == LOGIN_INDEX::Apple)
    return SetStateSocialSignIn(backupIndex_);
  TitleLoginAssist::Open(Guard([this](LOGIN_INDEX answer) {
                           switch (answer) {
                             case LOGIN_INDEX::Guest: return SetStateGuestLogin();
                             case LOGIN_INDEX::Membership: return SetStateMembershipLogin();
                             case LOGIN_INDEX::Google:
                             case LOGIN_INDEX::Facebook:
                             case LOGIN_INDEX::Apple: return SetStateSocialSignIn(answer);
                             // No choice was made, so nothing follows. The New Game button stays
                             // bound and can open the choice again.
                             case LOGIN_INDEX::None: return;
                           }
                         }),
                         toggle);
}

// Can run twice for one login. The first pass logs in and, if media is lacking, notes Membership
// and starts the download. The second finds that note, clears it so it cannot be replayed, and
// opens the lobby.
void TitleScene::SetStateMembershipLogin() {
  Enter(STATE::MembershipLogin);
  if (backupIndex_ == LOGIN_INDEX::Membership) {
    // The member login already succeeded; the media download came between.
    if (!MediaDownload::IsResourceDownloadComplete()) return SetStateResourceDownload();
    backupIndex_ = LOGIN_INDEX::None;
    return OpenLobby();
  }
  LoginAssist::OpenLogin(false, Guard([this](bool loggedIn) {
                           if (!loggedIn) return;
                           UpdateMemberOfProvider();
                           if (MediaDownload::IsResourceDownloadComplete()) return OpenLobby();
                           backupIndex_ = LOGIN_INDEX::Membership;
                           SetStateResourceDownload();
                         }));
}

// Creating the account does not log it in, so success goes on to the automatic login. No backup is
// needed on this road, because SetStateNextScene itself checks the media afterwards.
void TitleScene::SetStateGuestLogin() {
  Enter(STATE::GuestLogin);
  CreateUserAssist::Open(Guard([this](bool created) {
                           if (!created) return SetStateMain();
                           if (view_ != nullptr) view_->HideMain();
                           SetStateLoginAuto();
                         }),
                         AuthProvider::GUEST, SNSPlatformType::NONE, {});
}

namespace {

// Whatever is neither Google nor Facebook becomes APPLE, including Guest and None, so callers must
// pass a social provider. SignOut treats its last case the same way, whereas SetConnectStep
// ignores other values.
SNSPlatformType PlatformOf(TitleScene::LOGIN_INDEX index) {
  using L = TitleScene::LOGIN_INDEX;
  return index == L::Google ? SNSPlatformType::GOOGLE : index == L::Facebook ? SNSPlatformType::FACEBOOK
                                                                            : SNSPlatformType::APPLE;
}

void SetConnectStep(TitleScene::LOGIN_INDEX index, int32_t step) {
  using L = TitleScene::LOGIN_INDEX;
  if (index == L::Google) return LoginControl::SetConnectingGoogleStep(step);
  if (index == L::Facebook) return LoginControl::SetConnectingFacebookStep(step);
  if (index == L::Apple) LoginControl::SetConnectingAppleStep(step);
}

void SignOut(TitleScene::LOGIN_INDEX index) {
  using L = TitleScene::LOGIN_INDEX;
  if (index == L::Google) return GoogleSignInControl::OnSignOut();
  if (index == L::Facebook) return FacebookControl::OnSignOut();
  AppleLoginControl::Close();
}

}  // namespace

// Back to the login choice with the provider preselected; Google's return
// waits 0.3 s under the indicator first.
void TitleScene::BackToChoice(LOGIN_INDEX index) {
  if (index != LOGIN_INDEX::Google) return SetStateSelectLogin(index);
  LoadingIndicator::Active();
  Wait::Active(0.3f, false, Guard([this](WaitData&) {
                 LoadingIndicator::Complete();
                 SetStateSelectLogin(LOGIN_INDEX::Google);
               }));
}

// The provider's sign-in, then the server's check of the identity: a known
// one asks (popup 42) before it logs in, a new one makes its account first.
// A sign-in that already succeeded and waits for the media goes on at once.
void TitleScene::SetStateSocialSignIn(LOGIN_INDEX index) {
  if (index == LOGIN_INDEX::Google) Enter(STATE::GoogleLogin);
  if (backupIndex_ == index) return SetStateLoginSNS(backupResult_, isNewSNSAccount_);
  LoadingIndicator::Active();
  auto answered = Guard([this, index](const SNSLoginResult& result) {
    LoadingIndicator::Complete();
    OnSignedIn(index, result);
  });
  switch (index) {
    case LOGIN_INDEX::Google: return GoogleSignInControl::OnSignIn(answered);
    case LOGIN_INDEX::Facebook: return FacebookControl::OnSignIn(answered, false);
    default: return AppleLoginControl::Open(answered, false);
  }
}

// Picks the token that the server check needs from the provider's own result. A failed Apple
// sign-in explains itself in a popup before the choice returns; the other two go back without a
// message.
void TitleScene::OnSignedIn(LOGIN_INDEX index, const SNSLoginResult& result) {
  std::string token;
  if (index == LOGIN_INDEX::Apple) {
    if (!result.apple || !result.apple->isSuccess) {
      const bool ios13 = result.apple && result.apple->error == "NEED_IOS13";
      ViewControl::OpenLocalePopup(ios13 ? 1002 : 1006, Guard([this](bool) { SetStateSelectLogin(LOGIN_INDEX::Apple); }));
      return;
    }
    // A success without a user id cannot be used, so it is handled like a sign-in that did not
    // happen, but without the failure popup.
    if (result.apple->userId.empty()) return SetStateSelectLogin(LOGIN_INDEX::Apple);
    token = result.apple->GetIdentityToken();
  } else if (index == LOGIN_INDEX::Google) {
    if (!result.google || !result.google->isSuccess) return BackToChoice(index);
    token = result.google->idToken;
  } else {
    if (!result.facebook || !result.facebook->isSuccess) return BackToChoice(index);
    token = result.facebook->accessToken;
  }
  // A failed check is shown by the error routing; the road stops there.
  Account::checkSNS(Guard([this, index, result](const Account::Handle& handle, bool isSigned) {
                      if (!handle->isSucceed()) return;
                      if (isSigned) return OnKnownIdentity(index, result);
                      OnNewIdentity(index, result);
                    }),
                    token, static_cast<int32_t>(PlatformOf(index)));
}

void TitleScene::OnKnownIdentity(LOGIN_INDEX index, const SNSLoginResult& result) {
  // Takes the result as a parameter because Apple's is completed with login data first, while the
  // other two are asked about as they came in. Declining signs the provider out before the choice
  // opens again.
  auto ask = Guard([this, index](const SNSLoginResult& signedIn) {
    ViewControl::OpenLocalePopup(42, Guard([this, index, signedIn](bool ok) {
                                   if (ok) return SetStateLoginSNS(signedIn, false);
                                   SignOut(index);
                                   BackToChoice(index);
                                 }));
  });
  if (index != LOGIN_INDEX::Apple) return ask(result);
  // Apple first trades the authorization code for the account's login.
  Account::checkAppleID(Guard([this, result, ask](const Account::Handle& handle, const std::string& userId,
                                                  const std::string& password) {
                          if (!handle->isSucceed()) {
                            AppleLoginControl::Close();
                            return SetStateSelectLogin(LOGIN_INDEX::Apple);
                          }
                          // The login data goes into the result before popup 42 opens, so that its
                          // OK hands a complete result to SetStateLoginSNS.
                          SNSLoginResult withLogin = result;
                          withLogin.apple->SetCodeNToken(userId, password);
                          ask(withLogin);
                        }),
                        result.apple->GetAuthorizationCode());
}

void TitleScene::OnNewIdentity(LOGIN_INDEX index, const SNSLoginResult& result) {
  // Written before the creation window opens. If the app ends while the window is up,
  // SettleConnectSteps finds the 1 at the next start and signs the provider out. Success raises it
  // to 2 in SetStateLoginSNS; cancelling sets it back to 0.
  SetConnectStep(index, 1);
  // Apple hands over its authorization code here, although the check in OnSignedIn used its
  // identity token. Google and Facebook pass the same token both times.
  const std::string token = index == LOGIN_INDEX::Google     ? result.google->idToken
                            : index == LOGIN_INDEX::Facebook ? result.facebook->accessToken
                                                             : result.apple->GetAuthorizationCode();
  CreateUserAssist::Open(Guard([this, index, result](bool created) {
                           if (created) return SetStateLoginSNS(result, true);
                           SignOut(index);
                           SetConnectStep(index, 0);
                           BackToChoice(index);
                         }),
                         AuthProvider::GUEST, PlatformOf(index), token);
}

void TitleScene::SetStateLoginSNS(const SNSLoginResult& result, bool isNewAccount) {
  Enter(STATE::LoginSNS);
  // This is the second pass, after the media download. The backup is cleared before the lobby
  // opens, and no second login request is sent.
  if (backupIndex_ == LOGIN_INDEX::Google || backupIndex_ == LOGIN_INDEX::Facebook ||
      backupIndex_ == LOGIN_INDEX::Apple) {
    // The login already succeeded; the media download came between.
    if (!MediaDownload::IsResourceDownloadComplete()) return SetStateResourceDownload();
    backupResult_ = SNSLoginResult();
    backupIndex_ = LOGIN_INDEX::None;
    isNewSNSAccount_ = false;
    return OpenLobby();
  }
  const LOGIN_INDEX provider = result.google     ? LOGIN_INDEX::Google
                               : result.facebook ? LOGIN_INDEX::Facebook
                               : result.apple    ? LOGIN_INDEX::Apple
                                                 : LOGIN_INDEX::None;
  if (provider == LOGIN_INDEX::None) {
    Ext::DebugX::LogError("SetStateLoginSNS. SNSLoginResult is null!! Please check this.");
    return;
  }
  // Set before the request goes out. If the app ends before the answer arrives, the step stays at
  // 2 and ExcuteLogin resumes this provider at the next start.
  SetConnectStep(provider, 2);
  if (view_ != nullptr) view_->HideMain();
  LoginControl::LoginSNS(
      PlatformOf(provider), result, false,
      Guard([this, provider, result, isNewAccount](int32_t code, const std::optional<LoginControl::ProvideList>& list) {
        if (view_ != nullptr) view_->ShowMain();
        // Any answer settles the request, so the step is cleared for success and failure alike,
        // and a refused login is not resumed after the restart below.
        SetConnectStep(provider, 0);
        if (code != ResponseCode::OK) {
          ViewControl::OpenLocalePopup(49, Guard([provider](bool) {
                                         SignOut(provider);
                                         LoginControl::ClearAccount();
                                         SystemControl::Reset();
                                       }));
          return;
        }
        UpdateMemberOfProvider();
        // A new account takes the reward road, where SetStateNextScene looks after the media
        // itself. A known account gets no reward window, so the media is checked here and the
        // finished login is remembered during the download.
        if (isNewAccount) return AfterLoginRewards(list);
        if (MediaDownload::IsResourceDownloadComplete()) return OpenLobby();
        backupIndex_ = provider;
        backupResult_ = result;
        isNewSNSAccount_ = isNewAccount;
        SetStateResourceDownload();
      }));
}

// The indicator is switched on and left running for the scene change.
void TitleScene::OpenLobby() {
  ViewControl::IsEscapeTitle = true;
  LoadingIndicator::Active();
  SetStateOpenScene(SCENE_TYPE::Lobby);
}

void TitleScene::SetStateNextScene() {
  const bool toCalibration = TutorialControl::PlayTutorialAutoSync();
  // The detour is skipped when the tutorial call returned true. Otherwise the download leads back
  // here through ExcuteLogin once it is done, and this test then lets the player pass.
  if (!toCalibration && !MediaDownload::IsResourceDownloadComplete()) return SetStateResourceDownload();
  Enter(STATE::NextScene);
  // Comes before both ways out, so a reset leads to account creation even when the tutorial call
  // returned true. In that tutorial case no lobby is opened from here.
  if (LoginControl::ResetCard()) return SetStateGuestLogin();
  if (toCalibration) return;
  OpenLobby();
}

void TitleScene::SetStateResourceDownload() {
  // A repeated call while already downloading must not add a second UpdateLoading task or forget
  // the state already handled; it only asks the download to start again. Clearing loadingState_ on
  // entry matters because Done was already handled during the first load and would otherwise go
  // unnoticed.
  if (state_ != STATE::ResourceDownload) {
    Enter(STATE::ResourceDownload);
    loadingState_ = AssetControl::STATE::None;
    AddStateTask(SceneTask::Of<&TitleScene::UpdateLoading>(this));
  }
  MediaDownload::StartResourceDownload();
}

}  // namespace gn
