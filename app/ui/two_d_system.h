#pragma once
// The shared 2D layer of the canvas screens: one instance, with its camera.

#include <cstdint>

#include "engine/render/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace gn {

class _2DSystem : public engine::ComponentOf<_2DSystem> {
 public:
  // The single instance's camera (on its object); absent without an instance.
  static engine::Ref<engine::Camera> Camera();
  static int32_t ManialWidth();
  static int32_t ManialHeight();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace gn
