#pragma once
// The sprite kit's input camera: the camera of the scenes drawn with the
// sprite kit, on the same object.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace gn {

class UICamera : public engine::ComponentOf<UICamera> {
 public:
  // The camera component on this object, looked up once.
  engine::Camera* cachedCamera();

  static bool EnableProcessTouch;
  static bool EnableProcessOthers;

 private:
  engine::Ref<engine::Camera> camera_;
};

// A sprite-kit panel: drawn while enabled.
class UIPanel : public engine::ComponentOf<UIPanel> {};

}  // namespace gn
