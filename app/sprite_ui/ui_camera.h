#pragma once
// The sprite kit's input camera: the camera of the scenes drawn with the
// sprite kit, on the same object.

#include "app/shell/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace gn {

class UICamera : public engine::ComponentOf<UICamera> {
 public:
  // The camera component on this object, looked up once.
  Camera* cachedCamera();

  static bool EnableProcessTouch;
  static bool EnableProcessOthers;

 private:
  engine::Ref<Camera> camera_;
};

// A sprite-kit panel: drawn while enabled.
class UIPanel : public engine::ComponentOf<UIPanel> {};

}  // namespace gn
