#pragma once
// The play screen's component that carries the play view through the engine's
// frames: one state step per frame, and the application's pause and resume as
// the play's suspend and resume. The back key reaches the view through the
// shell's back routing alone (SceneControl::Back, IngameScene::OnBack).

#include <memory>

#include "platform/engine/core/component.h"
#include "play/view/ingame_view.h"

namespace gn {

class IngameViewComponent : public engine::ComponentOf<IngameViewComponent> {
 public:
  std::shared_ptr<IngameView> View;

  void Update() override {
    if (!View) return;
    View->Update();
  }
  void OnApplicationPause(bool paused) override {
    if (!View) return;
    if (paused) {
      View->AppSuspend();
    } else {
      View->AppResume();
    }
  }
  void OnDestroy() override {
    if (View) View->Unload();
  }
};

}  // namespace gn
