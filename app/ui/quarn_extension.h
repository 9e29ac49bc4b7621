#pragma once
// Engine helpers of the UI kit: scene loads, the release of unused resources
// at most once a second, moving nodes out of view and back, waking inactive
// objects and quitting.

#include <string_view>

#include "engine/scene/async_operation.h"
#include "foundation/date_time.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace gn {

class QuarnExtension {
 public:
  static void LoadScene(std::string_view sceneName, bool isAdditive);
  static void LoadScene(int sceneBuildIndex, bool isAdditive);
  static engine::AsyncOperation LoadSceneAsync(std::string_view sceneName, bool isAdditive);

  // Releases the resources nothing references when `now` is more than one
  // second after the `now` of the last release (initially the minimum date).
  static void UnloadUnusedAndGC(DateTime now);
  static DateTime LastUnloadUnusedTime();

  static void HideTransform(engine::Transform* transform);
  static void ShowTransform(engine::Transform* transform);
  static bool IsHideTransform(const engine::Transform* transform);
  static void ForceAwake(engine::GameObject* object);
  static void Quit();

  static constexpr float kHideOffset = 1'100'000.0f;
  static constexpr float kHiddenFrom = 1'000'000.0f;
};

}  // namespace gn
