/*
 * Looks up the camera on its own object at first use, and again while the kept reference is empty.
 */
#include "app/sprite_ui/ui_camera.h"

#include "engine/core/game_object.h"

namespace gn {

bool UICamera::EnableProcessTouch = true;
bool UICamera::EnableProcessOthers = true;

engine::Camera* UICamera::cachedCamera() {
  if (!camera_) camera_ = GetComponent<engine::Camera>();
  return camera_.get();
}

}  // namespace gn
