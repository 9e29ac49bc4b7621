#pragma once
// A handle on a loaded scene (a value; compare with ==). A scene's objects are
// made by the builder it was registered with (see SceneManager).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode : int32_t { Single = 0, Additive = 1 };

class Scene {
 public:
  Scene() = default;

  // False for the empty handle and once the scene has been unloaded.
  bool IsValid() const;
  const std::string& name() const;
  // Its registration index, -1 for the engine's own scenes.
  int buildIndex() const;
  bool isLoaded() const;
  int handle() const { return handle_; }

  // The live root objects in their order.
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const;

  bool operator==(const Scene&) const = default;

 private:
  friend struct ObjectAccess;
  explicit Scene(int handle) : handle_(handle) {}
  int handle_ = 0;
};

}  // namespace engine
