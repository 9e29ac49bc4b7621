#include "features/account/entry_scene.h"

#include "app/shell/scene_control.h"

namespace gn {

void EntryScene::OnOpen() { SceneControl::SetIsEnableBackButton(false); }

}  // namespace gn
