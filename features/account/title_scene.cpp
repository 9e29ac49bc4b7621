#include "features/account/title_scene.h"

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/system_popups.h"
#include "data/asset/asset_control.h"
#include "foundation/debug_x.h"

namespace gn {

void TitleScene::OnOpen() { step_ = STEP::WaitConnection; }

void TitleScene::OnUpdate() {
  // The popup's OK has started the master-data start-up again.
  if (step_ == STEP::AssetsFailed && AssetControl::State() != AssetControl::STATE::Except) step_ = STEP::LoadAssets;
  if (step_ == STEP::LoadAssets) {
    UpdateAssets();
    return;
  }
  // The popup's OK has started the boot connection again.
  if (step_ == STEP::NetworkFailed && !NetworkControl::IsDone()) step_ = STEP::WaitConnection;
  if (step_ != STEP::WaitConnection || !NetworkControl::IsDone()) return;
  if (NetworkControl::ServerState() == NetworkControl::SERVER_STATE::Online) {
    step_ = STEP::LoadAssets;
    AssetControl::Open(false);
    return;
  }
  step_ = STEP::NetworkFailed;
  SystemPopups::Open({SystemPopup::NetworkFailed, NetworkControl::ServerStateErrCode(), {}}, [](bool) { NetworkControl::Open(); });
}

void TitleScene::UpdateAssets() {
  // This build knows no metered connection: a table download goes at once.
  if (AssetControl::IsDownloading() && AssetControl::IsRequireTryDownload()) AssetControl::TryDownload();
  switch (AssetControl::State()) {
    case AssetControl::STATE::Done:
      step_ = STEP::Ready;
      SceneControl::SetIsEnableBackButton(true);
      Ext::DebugX::LogWarning("title: master data loaded");
      break;
    case AssetControl::STATE::Except:
      step_ = STEP::AssetsFailed;
      SystemPopups::Open({SystemPopup::NetworkFailed, 0, {}}, [](bool) { AssetControl::Open(false); });
      break;
    default:
      break;
  }
}

}  // namespace gn
