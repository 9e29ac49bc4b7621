/*
 * Keeps the list of enabled cameras, in the order they were enabled, and hands out each camera's
 * settings with a fresh pose and screen size. The list holds plain pointers, so disabling and
 * destruction both take a camera out.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/device/screen.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
struct CameraState {
  std::vector<Camera*> enabled;
};
CameraState& State() {
  static CameraState state;
  return state;
}
void Forget(Camera* camera) {
  auto& list = State().enabled;
  list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}
}  // namespace

// Copies the settings only: the copy is not in the enabled list and its draw list index starts at
// -1.
Camera::Camera(const Camera& other) : ComponentOf<Camera>(other), camera_(other.camera_) {}

Camera::~Camera() { Forget(this); }

void Camera::OnEnable() {
  InstallSceneRenderCollector();
  auto& list = State().enabled;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
  Forget(this);
  drawListIndex_ = -1;
}

const std::vector<Camera*>& Camera::allCameras() { return State().enabled; }

Camera* Camera::main() {
  for (Camera* c : State().enabled)
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

const RenderCamera& Camera::Current() const {
  // Without a transform the last pose stays.
  if (Transform* t = transform()) camera_.SetPose(t->position(), t->rotation());
  camera_.SetTargetSize(Screen::Width(), Screen::Height());
  return camera_;
}

}  // namespace engine
