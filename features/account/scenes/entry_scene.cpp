/*
 * Runs the entry scene as a chain of states, where each Enter method records the state, starts its
 * timer if it has one and adds the matching Update method as the state's task. Opening also
 * arranges the emblem build, which Wait later requires along with a finished boot connection. Wait
 * is also where a refund, maintenance or update message interrupts the start. A shared open flag
 * ties the emblem build to the scene's life.
 */
#include "features/account/scenes/entry_scene.h"

#include "app/shell/scene_control.h"
#include "app/shell/sleep_timeout_wrapper.h"
#include "app/shell/startup.h"
#include "app/shell/system_control.h"
#include "app/ui/view_control.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/time/time.h"
#include "features/account/login/login_control.h"
#include "features/account/scenes/entry_view.h"
#include "features/card_book/emblem_info.h"
#include "foundation/debug_x.h"
#include "native/video/video_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

// Keeps letters, digits and "-_.~" and writes each other byte as "%" and two hex digits: "@" is
// 0x40, so it becomes "%40". The bytes are read as unsigned because a negative char would index
// outside kHex; a multi-byte UTF-8 character yields one group per byte.
std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// A stored preference file that cannot be read now (a full disk, a folder
// that takes no writes) is no first start: the storage message says so, its
// OK reads the file again and, once it can, starts the game again over it.
void OpenStorageFailure() {
  ViewControl::OpenClientStorageErrorPopup(0, engine::Preferences::kFileName, [](Popup*, Popup::Result& result) {
    if (!result.isOk) return SystemControl::Quit();
    // A failed read opens a new message, so the player can retry as often as needed; Reset is
    // reached after a successful Reopen.
    if (!engine::Preferences::Store().Reopen()) return OpenStorageFailure();
    SystemControl::Reset();
  });
}

bool IsLoopbackHttp(const std::string& url) {
  for (const char* prefix : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
    if (url.rfind(prefix, 0) == 0) return true;
  return false;
}

}  // namespace

std::string EntryScene::RefundUrl(const std::string& address, const std::string& accountCode) {
  if (address.rfind("https://", 0) != 0 && !IsLoopbackHttp(address)) return {};
  std::string url = address;
  const std::string value = accountCode.empty() ? "nil" : PercentEncode(accountCode);
  const std::string placeholder = "XXXUSERCODEXXX";
  // The search resumes behind the inserted value, so a code that itself contains the placeholder
  // is not replaced again, which would never end.
  for (size_t at = url.find(placeholder); at != std::string::npos; at = url.find(placeholder, at + value.size()))
    url.replace(at, placeholder.size(), value);
  return url;
}

bool EntryScene::IsAllCompleted() { return EmblemInfo::IsLoaded() && NetworkControl::IsDone(); }

// The open flag is raised first because the cancel signals read it. Their lambdas hold their own
// share of it, not the scene, so they can still ask after the scene object is gone.
void EntryScene::OnOpen() {
  *open_ = true;
  TrackingControl::TrackAdjustEvent(TrackingControl::AdjustEvent::Start);
  SleepTimeoutWrapper::SetNeverSleep();
  SceneControl::SetIsEnableBackButton(false);
  view_ = SceneViewComponent ? dynamic_cast<EntryView*>(SceneViewComponent.get()) : nullptr;
  if (view_ != nullptr) {
    // The build waits for the logo's end, which the view reports once through DoneVintre; binding
    // comes before EnterReady, so the event cannot be missed.
    view_->BindEvent(EntryView::EVENT::DoneVintre, [open = open_](int32_t, const std::any&) {
      EmblemInfo::BuildEmblemsRuntime(
          Ext::Async::CancellableSignal::Create([open] { return !*open; }, "entry scene closed"));
    });
  } else {
    // Without the logo there is nothing to wait for: the emblems build now.
    EmblemInfo::BuildEmblemsRuntime(
        Ext::Async::CancellableSignal::Create([open = open_] { return !*open; }, "entry scene closed"));
  }
  EnterReady();
}

// Lowering the flag makes the cancel signal of an emblem build still running answer true. The view
// pointer is dropped because the scene does not own the view.
void EntryScene::OnClose() {
  *open_ = false;
  view_ = nullptr;
  SceneControl::SetIsUpdateGC(true);
}

void EntryScene::EnterReady() {
  state_ = STATE::Ready;
  SetState(state_);
  readyWaitDelay_ = 0.3f;
  readyStart_ = engine::Time::time();
  AddStateTask(SceneTask::Of<&EntryScene::UpdateReady>(this));
}

void EntryScene::UpdateReady() {
  if (engine::Time::time() - readyStart_ >= readyWaitDelay_) EnterPlay();
}

void EntryScene::EnterPlay() {
  state_ = STATE::Play;
  SetState(state_);
  timeOutDelay_ = 7.0f;
  timeOutStart_ = engine::Time::time();
  if (view_ != nullptr) view_->SetPlay(true);
  AddStateTask(SceneTask::Of<&EntryScene::UpdatePlay>(this));
}

// Whichever comes first ends the state: the logo's end, the time limit or a missing view. With a
// 1.5 s logo the 7 s limit is a fallback; without a view the first update moves on.
void EntryScene::UpdatePlay() {
  if (engine::Time::time() - timeOutStart_ >= timeOutDelay_ || view_ == nullptr || !view_->Play()) EnterWait();
}

void EntryScene::EnterWait() {
  state_ = STATE::Wait;
  SetState(state_);
  if (Startup* startup = Startup::Instance()) {
    for (const auto& canvas : {startup->backgroundCanvas, startup->foregroundCanvas})
      if (canvas) canvas->SetPixelPerfect(false);
  }
  if (auto* video = VideoControl::Instance()) video->OpenScene(static_cast<int32_t>(SCENE_TYPE::Title));
  // The background fills the screen and would cover the title video opened just above.
  if (view_ != nullptr && view_->Background() != nullptr) view_->Background()->SetActive(false);
  AddStateTask(SceneTask::Of<&EntryScene::UpdateWait>(this));
}

// Comparing with the last seen state opens a message once per change instead of every frame. A
// frame with a change always returns early, so even when the boot finishes on it, completion waits
// for a later frame.
void EntryScene::UpdateWait() {
  const NetworkControl::STATE now = NetworkControl::State();
  if (now != keepNetCtrlState_) {
    keepNetCtrlState_ = now;
    const std::string* refund = NetworkControl::RefundAddress();
    if (refund != nullptr && !refund->empty()) {
      RefundNotice();
    } else if (NetworkControl::IsMaintenanceChecked()) {
      if (now == NetworkControl::STATE::MaintenanceWebview) {
        NetworkControl::OpenMaintenanceNoticeURL();
      } else if (now == NetworkControl::STATE::NeedsAppUpdate) {
        ViewControl::OpenClientUpdatedPopup();
      }
    }
    return;
  }
  if (IsAllCompleted()) EnterComplete();
}

void EntryScene::EnterComplete() {
  state_ = STATE::Complete;
  SetState(state_);
  // Checked before the region request, so with unreadable preferences the title scene is not
  // opened; the storage message takes over from here.
  if (engine::Preferences::Store().Unreachable()) return OpenStorageFailure();
  NetworkControl::GetRegionInfo([this] { SetStateOpenScene(SCENE_TYPE::Title); });
}

void EntryScene::RefundNotice() {
  // Address and account code are read when this runs, not when the notice opens. The restart
  // follows whether or not an address could be opened.
  auto openAndRestart = [] {
    const std::string* address = NetworkControl::RefundAddress();
    const std::string url = address ? RefundUrl(*address, LoginControl::AccountCode()) : std::string();
    if (url.empty()) {
      Ext::DebugX::LogWarning("entry: the refund address is no https address; it is not opened");
    } else {
      ViewControl::OpenWebBrowser(url);
    }
    SystemControl::Reset();
  };
  // Without an account code the paid-diamond request is skipped, and RefundUrl later fills in
  // "nil".
  if (LoginControl::AccountCode().empty()) {
    ViewControl::OpenRefundPopup(openAndRestart);
    return;
  }
  LoginControl::GetPaidDiamond(
      [openAndRestart](int32_t code) {
        // The refund popup is shown after a successful answer; any other code leads to the network
        // message, whose close restarts the game.
        if (code == 1000) {
          ViewControl::OpenRefundPopup(openAndRestart);
        } else {
          ViewControl::OpenNetworkNotConnectedPopup([](Popup*, Popup::Result&) { SystemControl::Reset(); });
        }
      },
      LoginControl::AccountCode());
}

}  // namespace gn
