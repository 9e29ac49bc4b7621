/*
 * The back key opens the scene SceneControl currently names as previous.
 */
#include "features/settings/help_scene.h"

#include "app/shell/scene_control.h"

namespace gn {

void HelpScene::OnBack() { SetStateOpenScene(SceneControl::PrevSceneId()); }

}  // namespace gn
