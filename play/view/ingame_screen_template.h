#pragma once
// The play scene's screen as the game builds it: a kit root of the design
// height under the scene's root, the play screen's layout under it (renderer,
// lane fans, head-up display), and the play view's touch lanes laid on the
// renderer's lane fan so that a finger on a drawn lane hits that lane.

#include "platform/engine/core/game_object.h"
#include "play/render/ingame_renderer.h"
#include "play/render/perspective2d_settings.h"
#include "play/view/ingame_view.h"

namespace gn {

class IngameScreenTemplate {
 public:
  // The screen's design height: kit units are design pixels at this height.
  static constexpr float kDesignHeight = 640;
  // The height of a lane collider around the judgement line, in design pixels.
  static constexpr float kColliderHeight = 140;

  // Builds the play screen under the scene's root and returns its renderer.
  // Throws IngameLayoutError when the play atlas or a layout value is bad.
  static IngameRenderer* Build(engine::GameObject& sceneRoot);

  // Lays the view's colliders of the three key modes, the side colliders, the
  // touch area, the lane centres and the pause button on the fan's bottom
  // lanes (the judgement line), and the mapping from the screen's pixels
  // (origin bottom left) to the screen's local units for a screen of
  // `screenPixels` whose height shows the design height.
  static void LayOutLanes(IngameView& view, const Perspective2dSettings& fan, engine::Vector2 screenPixels);
};

}  // namespace gn
