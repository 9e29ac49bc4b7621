/*
 * Makes the object that carries the play atlas from the loading into the play, and can decode that
 * atlas's picture ahead of time. The builder creates the root, loads the atlas and points each
 * slot at it, while Awake keeps the root across scene loads. The decode runs apart from the
 * holder: its worker and its starter meet only in the shared PictureDecode object.
 */
#include "play/loading/ingame_loading_async_resources.h"

#include <thread>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "foundation/debug_x.h"
#include "play/render/ingame_screen_layout.h"

namespace gn {

void IngameLoadingAsyncResources::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

void IngameLoadingAsyncResources::BuildScene() {
  engine::GameObject* root = engine::GameObject::Create(kSceneName);
  auto* holder = root->AddComponent<IngameLoadingAsyncResources>();
  UIAtlas* atlas = nullptr;
  try {
    atlas = IngameScreenLayout::LoadPlayAtlas(/*ownPicture=*/true);
  } catch (const IngameLayoutError& e) {
    // The root and its holder stay in the scene with null slots, so a reader has to test a slot
    // before drawing.
    Ext::DebugX::LogError(std::string_view(std::string("IngameLoadingAsyncResources: ") + e.what()));
    return;
  }
  // Under the holder's root the atlas shares its life: kept across scene loads with it, destroyed
  // with it.
  atlas->transform()->SetParent(root->transform(), false);
  for (engine::Ref<UIAtlas>* slot : {&holder->IngameAtlas1, &holder->IngameAtlas2, &holder->IngameAtlas3,
                                     &holder->IngameAtlas4, &holder->IngameAtlas5, &holder->IngameAtlas6,
                                     &holder->IngameAtlas7})
    *slot = atlas;
}

std::shared_ptr<IngameLoadingAsyncResources::PictureDecode> IngameLoadingAsyncResources::PictureDecode::Start() {
  auto decode = std::make_shared<PictureDecode>();
  // The worker keeps its own share until it ends; it is never joined. A
  // picture that does not load completes as none (the builder then reports it).
  std::thread([decode] {
    // An exception leaving a thread's function would end the process, so a failed load becomes an
    // empty picture here.
    try {
      decode->picture_ = IngameScreenLayout::LoadPlayAtlasPicture();
    } catch (...) {
      decode->picture_.reset();
    }
    // Stored after picture_ on both paths, so a reader that sees true also sees the finished
    // picture.
    decode->completed_.store(true, std::memory_order_release);
  }).detach();
  return decode;
}

void IngameLoadingAsyncResources::RegisterScene() {
  engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene) { BuildScene(); });
}

}  // namespace gn
