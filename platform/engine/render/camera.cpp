#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/device/screen.h"
#include "engine/render/enabled_set.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
EnabledSet<Camera>& Enabled() {
  static EnabledSet<Camera> cameras;
  return cameras;
}
}  // namespace

Camera::Camera(const Camera& other) : ComponentOf<Camera>(other), camera_(other.camera_) {}

Camera::~Camera() { Enabled().Remove(this); }

void Camera::OnEnable() {
  InstallSceneRenderCollector();
  Enabled().Add(this);
}

void Camera::OnDisable() {
  Enabled().Remove(this);
  drawListIndex_ = -1;
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled().items(); }

Camera* Camera::main() {
  for (Camera* c : Enabled().items())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

const RenderCamera& Camera::Current() const {
  if (Transform* t = transform()) camera_.SetPose(t->position(), t->rotation());
  camera_.SetTargetSize(Screen::Width(), Screen::Height());
  return camera_;
}

}  // namespace engine
