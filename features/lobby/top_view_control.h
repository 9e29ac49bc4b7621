#pragma once
// The top bar's control, on the engine object "Game". For now: open (the
// first opening also runs the UI's start-up settings), the scene it shows
// for, and hiding and showing with the scene's layout.

#include "app/shell/scene_type.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace gn {

class TopViewControl : public engine::ComponentOf<TopViewControl> {
 public:
  // The control on "Game" (added there when missing); null without "Game".
  static TopViewControl* Instance();

  void Open();
  bool IsOpened() const { return opened_; }
  void UpdateScene(SCENE_TYPE sceneType);
  SCENE_TYPE CurrentScene() const { return scene_; }
  // Notifies 7775 and hides (shows) the top bar of "topView" scenes.
  void HideSceneLayout();
  void ShowSceneLayout();
  bool IsTopViewShown() const { return shown_; }

 private:
  bool opened_ = false;
  bool shown_ = true;
  SCENE_TYPE scene_ = SCENE_TYPE::None;
};

}  // namespace gn
