#include "features/account/scenes/entry_scene.h"

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/system_control.h"
#include "app/shell/system_popups.h"
#include "foundation/debug_x.h"

namespace gn {

void EntryScene::OnOpen() { SceneControl::SetIsEnableBackButton(false); }

void EntryScene::OnUpdate() {
  if (decided_ || !NetworkControl::IsMaintenanceChecked()) return;
  using STATE = NetworkControl::STATE;
  if (NetworkControl::State() == STATE::MaintenanceWebview) {
    decided_ = true;
    NetworkControl::OpenMaintenanceNoticeURL();
  } else if (NetworkControl::State() == STATE::NeedsAppUpdate) {
    decided_ = true;
    SystemPopups::Open({SystemPopup::ClientUpdated, 0, {}}, [](bool) { SystemControl::Quit(); });
  } else if (NetworkControl::IsDone()) {
    decided_ = true;
    Ext::DebugX::LogWarning("boot: connection checked, opening the title scene");
    SceneControl::OpenScene(SCENE_TYPE::Title);
  }
}

}  // namespace gn
