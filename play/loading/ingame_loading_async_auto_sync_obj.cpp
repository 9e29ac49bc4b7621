/*
 * Builds a root object that stays alive across scene loads, with the auto-sync object and its
 * atlas beneath it.
 */
#include "play/loading/ingame_loading_async_auto_sync_obj.h"

#include "engine/core/game_object.h"
#include "play/render/ingame_screen_layout.h"

namespace gn {

void IngameLoadingAsyncAutoSyncObj::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

void IngameLoadingAsyncAutoSyncObj::BuildScene() {
  engine::GameObject* root = engine::GameObject::Create(kSceneName);
  auto* holder = root->AddComponent<IngameLoadingAsyncAutoSyncObj>();
  UIAtlas* atlas = IngameScreenLayout::LoadPlayAtlas();
  IngameAutoSync* sync = BuildAutoSync(root->transform(), atlas);
  // Parented under the sync, the atlas lives and dies with it; false keeps its local transform
  // instead of its world position.
  atlas->transform()->SetParent(sync->transform(), false);
  holder->Obj = sync;
}

}  // namespace gn
