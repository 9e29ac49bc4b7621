/*
 * Wraps scene loading, asset release and node visibility in static calls whose one piece of stored
 * state is the time of the last release. Hiding leaves a node active and shifts its local y by a
 * fixed offset. The same threshold on y tells hidden from shown, so no flag is kept per node and a
 * repeated hide or show changes nothing.
 */
#include "app/ui/quarn_extension.h"

#include "engine/core/game_object.h"
#include "engine/device/application.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"

namespace gn {
namespace {
struct QuarnState {
  DateTime lastUnload = DateTime::MinValue;
};
QuarnState& State() {
  static QuarnState state;
  return state;
}
engine::LoadSceneMode Mode(bool isAdditive) {
  return isAdditive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single;
}
}  // namespace

void QuarnExtension::LoadScene(std::string_view sceneName, bool isAdditive) {
  engine::SceneManager::LoadScene(sceneName, Mode(isAdditive));
}
void QuarnExtension::LoadScene(int sceneBuildIndex, bool isAdditive) {
  engine::SceneManager::LoadScene(sceneBuildIndex, Mode(isAdditive));
}
engine::AsyncOperation QuarnExtension::LoadSceneAsync(std::string_view sceneName, bool isAdditive) {
  return engine::SceneManager::LoadSceneAsync(sceneName, Mode(isAdditive));
}

void QuarnExtension::UnloadUnusedAndGC(DateTime now) {
  auto& s = State();
  // A gap of exactly one second still returns without a release.
  if (now.Ticks() - s.lastUnload.Ticks() <= kTicksPerSecond) return;
  s.lastUnload = now;
  engine::Resources::UnloadUnusedAssets();
}

DateTime QuarnExtension::LastUnloadUnusedTime() { return State().lastUnload; }

// A node at y 50 goes to 1,100,050; from y -100,000 upwards the sum reaches the threshold.
void QuarnExtension::HideTransform(engine::Transform* transform) {
  if (!transform || !transform->IsAlive()) return;
  auto p = transform->localPosition();
  if (p.y >= kHiddenFrom) return;
  p.y += kHideOffset;
  transform->SetLocalPosition(p);
}

void QuarnExtension::ShowTransform(engine::Transform* transform) {
  if (!transform || !transform->IsAlive()) return;
  auto p = transform->localPosition();
  if (p.y < kHiddenFrom) return;
  p.y -= kHideOffset;
  transform->SetLocalPosition(p);
}

// A null or destroyed transform counts as hidden.
bool QuarnExtension::IsHideTransform(const engine::Transform* transform) {
  return !transform || !transform->IsAlive() || transform->localPosition().y >= kHiddenFrom;
}

// An object already switched on is left alone, since the closing SetActive(false) would turn it
// off.
void QuarnExtension::ForceAwake(engine::GameObject* object) {
  if (!object || !object->IsAlive() || object->activeSelf()) return;
  object->SetActive(true);
  object->SetActive(false);
}

void QuarnExtension::Quit() { engine::Application::Quit(); }

}  // namespace gn
