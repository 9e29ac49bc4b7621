#include "play/loading/ingame_loading_scene.h"

namespace gn {

// Until the loading task is built, a loading ends at once.
void IngameLoadingScene::Loading(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  (void)signal;
  SetStateGoToIngame();
}

}  // namespace gn
