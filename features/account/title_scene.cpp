/*
 * Moves the boot forward by polling: OnUpdate reads the state of the network and asset controls
 * and turns it into the next step. The popup callbacks leave the step alone and only call into
 * those controls, so a retry shows up as a changed state on a later update. While the load step
 * lasts, UpdateAssets also watches for a held download that needs the player's consent to mobile
 * data.
 */
#include "features/account/title_scene.h"

#include <functional>
#include <string>
#include <utility>

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/system_control.h"
#include "app/shell/system_popups.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "foundation/debug_x.h"
#include "foundation/network_status_check.h"

namespace gn {

namespace {

using NetworkStatusCheck = Ext::NetworkStatusCheck;

// Any other network type answers false, so the callers then take the mobile-data path.
bool OnWifi() { return NetworkStatusCheck::GetNetworkType() == NetworkStatusCheck::NETWORK_STATUS_TYPE::WIFI; }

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

}  // namespace

void TitleScene::OnOpen() {
  step_ = STEP::WaitConnection;
  // Set here, before OnUpdate can reach AssetControl::Open, so that a download finds its popups
  // and connection check in place.
  MediaDownload::SetHooks(DownloadHooks());
}

void TitleScene::OnUpdate() {
  // The popup's OK has started the master-data start-up again.
  if (step_ == STEP::AssetsFailed && AssetControl::State() != AssetControl::STATE::Except) step_ = STEP::LoadAssets;
  // The return keeps the connection check below from running during the load.
  if (step_ == STEP::LoadAssets) {
    UpdateAssets();
    return;
  }
  // The popup's OK has started the boot connection again.
  if (step_ == STEP::NetworkFailed && !NetworkControl::IsDone()) step_ = STEP::WaitConnection;
  if (step_ != STEP::WaitConnection || !NetworkControl::IsDone()) return;
  if (NetworkControl::ServerState() == NetworkControl::SERVER_STATE::Online) {
    step_ = STEP::LoadAssets;
    AssetControl::Open(!OnWifi());
    return;
  }
  // The step changes before the popup opens; left at WaitConnection, the next update would open
  // another one.
  step_ = STEP::NetworkFailed;
  SystemPopups::Open({SystemPopup::NetworkFailed, NetworkControl::ServerStateErrCode(), {}}, [](bool) { NetworkControl::Open(); });
}

void TitleScene::CheckTryDownload() {
  // Goes on only when a running download asks for a new try and no earlier warning is still
  // waiting for its answer.
  if (*tryDownloadPopupOpen_ || !AssetControl::IsRequireTryDownload() || !AssetControl::IsDownloading()) return;
  if (OnWifi()) {
    AssetControl::TryDownload();
    return;
  }
  *tryDownloadPopupOpen_ = true;
  // The callback captures the shared flag and not the scene, so a late answer touches no scene
  // member.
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

void TitleScene::UpdateAssets() {
  CheckTryDownload();
  switch (AssetControl::State()) {
    case AssetControl::STATE::Done:
      step_ = STEP::Ready;
      SceneControl::SetIsEnableBackButton(true);
      Ext::DebugX::LogWarning("title: master data loaded");
      break;
    case AssetControl::STATE::Except:
      // Leaving LoadAssets stops the polling, so one failure opens one popup.
      step_ = STEP::AssetsFailed;
      // Both popups retry with the network type read at the moment of the answer, so a switch to
      // Wi-Fi in between counts.
      if (AssetControl::IsStorageFailed()) {
        ViewControl::OpenClientStorageErrorPopup(0, "a.json",
                                                 [](Popup*, Popup::Result&) { AssetControl::Open(!OnWifi()); });
      } else {
        SystemPopups::Open({SystemPopup::NetworkFailed, 0, {}}, [](bool) { AssetControl::Open(!OnWifi()); });
      }
      break;
    default:
      break;
  }
}

}  // namespace gn
