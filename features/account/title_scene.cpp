#include "features/account/title_scene.h"

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/system_popups.h"
#include "foundation/debug_x.h"

namespace gn {

void TitleScene::OnOpen() { step_ = STEP::WaitConnection; }

void TitleScene::OnUpdate() {
  // The popup's OK has started the boot connection again.
  if (step_ == STEP::NetworkFailed && !NetworkControl::IsDone()) step_ = STEP::WaitConnection;
  if (step_ != STEP::WaitConnection || !NetworkControl::IsDone()) return;
  if (NetworkControl::ServerState() == NetworkControl::SERVER_STATE::Online) {
    step_ = STEP::Ready;
    SceneControl::SetIsEnableBackButton(true);
    Ext::DebugX::LogWarning("title: the server answers; loading done");
    return;
  }
  step_ = STEP::NetworkFailed;
  SystemPopups::Open({SystemPopup::NetworkFailed, NetworkControl::ServerStateErrCode(), {}}, [](bool) { NetworkControl::Open(); });
}

}  // namespace gn
