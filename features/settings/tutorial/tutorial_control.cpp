#include "features/settings/tutorial/tutorial_control.h"

#include "app/shell/scene_control.h"
#include "app/ui/fade.h"
#include "app/ui/view_control.h"
#include "features/account/player/user_control.h"
#include "play/session/game_control.h"

namespace gn {
namespace {
bool& Opened() {
  static bool opened = false;
  return opened;
}
}  // namespace

void TutorialControl::Open() { Opened() = true; }
void TutorialControl::Close() { Opened() = false; }
bool TutorialControl::IsOpened() { return Opened(); }
bool TutorialControl::IsCompleted() { return UserControl::TutorialStepValue() > 0; }
void TutorialControl::SetStep(int32_t step) { UserControl::SetTutorialStepValue(step); }

bool TutorialControl::PlayTutorialAutoSync() {
  if (IsCompleted()) return false;
  SceneControl::SetIsEnableBackButton(false);
  auto open = [] {
    ViewControl::IsEscapeTitle = true;
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::AutoSync);
    SceneControl::OpenScene(SCENE_TYPE::IngameLoading);
  };
  Fade::Out(engine::Color{0, 0, 0, 1}, 1.0f, open);
  return true;
}

}  // namespace gn
