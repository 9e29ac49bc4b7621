#include "play/loading/ingame_loading_scene.h"

#include "app/shell/scene_control.h"
#include "play/session/game_control.h"

namespace gn {

// Until the scene's screen and states are built, the end of the loading opens
// the play scene at once.
void IngameLoadingScene::SetStateGoToIngame() {
  SetState(STATE::GoToIngame);
  SceneControl::OpenScene(SCENE_TYPE::Ingame);
}

void IngameLoadingScene::Rollback() {
  isNetworkDone = true;
  Datas.Clear();
  SetStateOpenScene(SCENE_TYPE::SelectMusic);
}

}  // namespace gn
