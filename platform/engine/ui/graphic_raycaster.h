#pragma once
// What lies under a screen point: the graphics drawn in the last frame that
// take touches (raycast target, not under a group that lets touches through,
// inside every mask above them), topmost first.

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Graphic;
class Canvas;

class GraphicRaycaster {
 public:
  // The topmost graphic at the point (pixels, origin bottom-left); none when
  // nothing there takes touches.
  static Graphic* RaycastTop(Vector2 screenPoint);
  // Every graphic at the point, topmost first (out is cleared first).
  static void RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& out);
};

}  // namespace engine
