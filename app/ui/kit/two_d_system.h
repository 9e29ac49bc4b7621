#pragma once
// The shared 2D layer of the canvas screens: one instance, with the
// orthographic camera that shows exactly `manualWidth` design units across the
// screen's width.

#include <cstdint>

#include "app/ui/kit/managed_component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace gn::Ext::Quarn3D {

class _2DSystem : public engine::ComponentOf<_2DSystem, ManagedComponent> {
 public:
  // Static members act on the registered instance; without one they do
  // nothing or give empty values.
  static engine::Ref<engine::Camera> Camera();
  static bool AutoResize();
  static void SetAutoResize(bool value);
  static int32_t ManialWidth();
  static int32_t ManialHeight();
  // Whether the instance's object is switched on (the instance's own
  // Active() switches it on).
  static bool IsSystemActive();
  static void SetSystemActive(bool value);
  static void Resize(int32_t manW, int32_t manH);

  // Stores the sizes that are not 0, then fits the camera's size to them.
  void DoResize(int32_t manW, int32_t manH);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(camera); }

  // Authored; without a camera set, the camera on the object is used.
  engine::Ref<engine::Camera> camera;
  bool autoResize = false;
  int32_t manualWidth = 1136;
  int32_t manualHeight = 640;

 private:
  engine::Camera* OwnCamera() const;
};

}  // namespace gn::Ext::Quarn3D

// Named by its short name in the application shell.
namespace gn {
using Ext::Quarn3D::_2DSystem;
}  // namespace gn
