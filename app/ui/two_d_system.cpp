/*
 * Keeps the most recently awakened system as the shared instance; the static getters answer null
 * or 0 while there is none.
 */
#include "app/ui/two_d_system.h"

#include "engine/core/game_object.h"

namespace gn {
namespace {
engine::Ref<_2DSystem>& Instance() {
  static engine::Ref<_2DSystem> instance;
  return instance;
}
}  // namespace

engine::Ref<engine::Camera> _2DSystem::Camera() {
  _2DSystem* system = Instance().get();
  return system ? system->GetComponent<engine::Camera>() : nullptr;
}

int32_t _2DSystem::ManialWidth() { return Instance() ? 1136 : 0; }
int32_t _2DSystem::ManialHeight() { return Instance() ? 640 : 0; }

void _2DSystem::Awake() { Instance() = this; }
void _2DSystem::OnDestroy() {
  // An older system destroyed late must not clear a newer one's registration.
  if (Instance().get() == this) Instance().Reset();
}

}  // namespace gn
