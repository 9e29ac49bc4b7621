#pragma once
// What the player sees of the play view's overlay state: the pause button,
// the pause menu with its text image and its leave confirmation, the resume
// countdown and the game-over popup with its two button sets. The play view
// keeps that state; this panel shows it each frame, hands the kit's touch
// processing the view's switch, and sends its buttons' clicks to the view.

#include <array>

#include "app/sprite_ui/core/ui_atlas.h"
#include "app/sprite_ui/core/ui_sprite.h"
#include "app/sprite_ui/sprites/ui_number.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace gn {

class IngameView;

class IngamePopupPanel : public engine::ComponentOf<IngamePopupPanel> {
 public:
  static constexpr float kCountdownSeconds = 3.0f;

  engine::Ref<UISprite> PauseButton;
  // The pause menu's box (`PopupPause`), its buttons (`PauseObj`) and its
  // leave confirmation (`EndObj`), as the view's pause overlay switches them.
  engine::Ref<engine::GameObject> PauseMenu;
  engine::Ref<engine::GameObject> PauseContent;
  engine::Ref<UISprite> PauseMenuText;
  engine::Ref<engine::GameObject> LeaveConfirm;
  engine::Ref<engine::GameObject> Countdown;
  engine::Ref<UINumber> CountdownNumber;
  engine::Ref<engine::GameObject> GameOver;
  // The game-over popup's full button set, and the one without a retry.
  std::array<engine::Ref<engine::GameObject>, 2> GameOverButtons;

  // Builds the panel under `parent` over every other widget of the play screen.
  static IngamePopupPanel* Build(engine::Transform* parent, UIAtlas* atlas);

  // Shows the state of `view` (none: everything hidden). `firstButtonSet`:
  // the game-over popup shows its full set.
  void Show(const IngameView* view, bool firstButtonSet);

  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  bool touchProcessing_ = false;
  bool countdownShown_ = false;
  float countdownStart_ = 0;
};

}  // namespace gn
