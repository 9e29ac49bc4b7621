/*
 * Keeps one registered instance behind the static calls and fits its orthographic camera to the
 * screen. Awake registers the object and makes the first fit; later fits come from Resize or, with
 * autoResize on, from each Update.
 */
#include "app/ui/kit/two_d_system.h"

#include "engine/core/game_object.h"
#include "engine/device/screen.h"

namespace gn::Ext::Quarn3D {
namespace {
engine::Ref<_2DSystem>& Instance() {
  static engine::Ref<_2DSystem> instance;
  return instance;
}
}  // namespace

engine::Camera* _2DSystem::OwnCamera() const {
  // An authored camera wins over the one on the same object.
  return camera ? camera.get() : GetComponent<engine::Camera>();
}

engine::Ref<engine::Camera> _2DSystem::Camera() {
  _2DSystem* system = Instance().get();
  return system ? system->OwnCamera() : nullptr;
}

bool _2DSystem::AutoResize() { return Instance() && Instance()->autoResize; }
void _2DSystem::SetAutoResize(bool value) {
  if (Instance()) Instance()->autoResize = value;
}
int32_t _2DSystem::ManialWidth() { return Instance() ? Instance()->manualWidth : 0; }
int32_t _2DSystem::ManialHeight() { return Instance() ? Instance()->manualHeight : 0; }

bool _2DSystem::IsSystemActive() { return Instance() && Instance()->IsActivate(); }
void _2DSystem::SetSystemActive(bool value) {
  if (!Instance()) return;
  if (value) {
    Instance()->Active();
  } else {
    Instance()->Inactive();
  }
}

void _2DSystem::Resize(int32_t manW, int32_t manH) {
  if (Instance()) Instance()->DoResize(manW, manH);
}

void _2DSystem::DoResize(int32_t manW, int32_t manH) {
  if (manW != 0) manualWidth = manW;
  if (manH != 0) manualHeight = manH;
  engine::Camera* cam = OwnCamera();
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  if (!cam || manualHeight == 0 || w <= 0) return;
  // The manual height cancels out, leaving manualWidth x h / (2 x w): 1136 on a 1920 x 1080 screen
  // gives 319.5, whatever the manual height.
  const float size = manualHeight * 0.5f * ((h / manualHeight) * (manualWidth / w));
  if (cam->orthographicSize() != size) cam->SetOrthographicSize(size);
}

void _2DSystem::Awake() {
  // The latest object to wake takes over the static calls.
  Instance() = this;
  DoResize(manualWidth, manualHeight);
}

void _2DSystem::Update() {
  // The zeros keep the stored sizes, so only a changed screen or camera alters the result.
  if (autoResize) DoResize(0, 0);
}

void _2DSystem::OnDestroy() {
  // An instance already replaced by a later one must not clear its successor.
  if (Instance().get() == this) Instance().Reset();
}

}  // namespace gn::Ext::Quarn3D
