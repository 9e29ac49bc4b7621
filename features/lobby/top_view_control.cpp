/*
 * Keeps the top bar's state without a view: whether it is open, its scene and whether it counts as
 * shown. Hiding and showing the layout announce the screen lock for any scene, but change the
 * shown state only for scenes with the "topView" capability.
 */
#include "features/lobby/top_view_control.h"

#include "app/shell/scene.h"
#include "app/shell/scene_control.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "engine/core/game_object.h"
#include "foundation/broadcast_keys.h"

namespace gn {
namespace {
bool HasTopView() {
  Scene* scene = SceneControl::SceneInstance();
  return scene && scene->Capabilities().count("topView") != 0;
}
}  // namespace

TopViewControl* TopViewControl::Instance() {
  engine::GameObject* game = engine::GameObject::Find("Game");
  if (!game) return nullptr;
  if (auto* control = game->GetComponent<TopViewControl>()) return control;
  // A control added here starts unopened; the caller still has to call Open.
  return game->AddComponent<TopViewControl>();
}

void TopViewControl::Open() {
  opened_ = true;
  // Opening again also takes back an earlier hide.
  shown_ = true;
  // The popups' tap sounds, by the sound names of the asset control.
  Popup::DecideSound = AssetControl::SOUND_DECIDE;
  Popup::SelectSound = AssetControl::SOUND_SELECT;
  Popup::CancelSound = AssetControl::SOUND_CANCEL;
  Popup::CloseSound = AssetControl::SOUND_CLOSE;
  // The UI's start-up settings, once per run (a soft restart opens again).
  static bool innerOpened = false;
  if (!innerOpened) {
    innerOpened = true;
    ViewControl::InnerOpen();
  }
}

// Only records the scene; the shown state stays as it was.
void TopViewControl::UpdateScene(SCENE_TYPE sceneType) { scene_ = sceneType; }

void TopViewControl::HideSceneLayout() {
  IntBoolTunnel::Notify(SceneControl::SCREEN_LOCK, true);
  if (HasTopView()) shown_ = false;
}

void TopViewControl::ShowSceneLayout() {
  IntBoolTunnel::Notify(SceneControl::SCREEN_LOCK, false);
  if (HasTopView()) shown_ = true;
}

}  // namespace gn
