#pragma once
// The engine's inner state of the object tree, shared by core, scene, tasks
// and the frame driver. Not for the game.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/scene.h"

namespace engine {

namespace detail {

struct SceneData {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool loaded = false;
  std::vector<GameObject*> roots;
};

struct World {
  // Room for the components that wake in one frame, so that an object shown
  // for the first time mid-play (a look, a popup) does not grow the list.
  World() { pendingStart.reserve(1024); }
  std::vector<std::unique_ptr<GameObject>> objects;
  // Components that get the application notices, in creation order; null
  // once removed.
  std::vector<Component*> behaviours;
  // Of those, the ones whose class has an Update or a LateUpdate of its own,
  // in the same order: the frame passes walk only these.
  std::vector<Component*> updates;
  std::vector<Component*> lateUpdates;
  std::vector<Component*> pendingStart;
  std::vector<GameObject*> pendingDestroyObjects;
  std::vector<Component*> pendingDestroyComponents;
  // Destroys asked for after a delay: the object and the scaled time it is due.
  struct TimedDestroy {
    Ref<Object> object;
    float due = 0;
  };
  std::vector<TimedDestroy> timedDestroys;
  std::vector<std::unique_ptr<SceneData>> scenes;  // loaded, the kept scene last
  // Unloaded scenes, kept until the world resets: their dying objects still
  // point at them until the end of the frame.
  std::vector<std::unique_ptr<SceneData>> retiredScenes;
  int nextSceneHandle = 1;
  SceneData* activeScene = nullptr;
  SceneData* keptScene = nullptr;  // objects kept across loads
  SceneData* buildingScene = nullptr;  // the scene whose builder runs
  // Components destroyed alone, freed at the end of the frame.
  std::vector<std::unique_ptr<Component>> graveyard;
  std::vector<GameObject*> scratchObjects;
  std::vector<Component*> scratchComponents;
  bool removedSome = false;  // something awaits DeleteRemoved
};

World& GetWorld();
// Puts a new component on the lists of the hooks its class has.
void RegisterBehaviour(World& world, Component* component);
// Empties the world (no hooks) and makes the first scene and the kept scene.
void ResetWorld();
// Destroys every object with its hooks, then empties the world.
void ShutdownWorld();

// Frame passes.
void RunStartPass();
void RunUpdatePass();
void RunLateUpdatePass();
void ProcessPendingDestroys();

// Logs an exception caught from engine-called code as an exception record.
void LogException(std::exception_ptr error);
// Runs f, logging what it throws.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (...) {
    LogException(std::current_exception());
  }
}

SceneData* FindScene(int handle);
SceneData* NewScene(std::string name, int buildIndex);
// Stops every frame task run on the component (implemented by the tasks).
void StopTasksOf(Component* component);
// Stops and frees every frame task.
void ResetTasks();
// The task pass (after Update) or the end-of-frame pass.
void ResumeTasks(bool endOfFrame);
}  // namespace detail

// Friend of the engine classes: the inner operations on them.
struct ObjectAccess {
  static detail::Life& LifeOf(const Object& o) { return *o.life_; }
  static const std::shared_ptr<detail::Life>& LifePtr(const Object& o) { return o.life_; }
  static std::shared_ptr<detail::Life>& RefLife(RefBase& r) { return r.life_; }
  static GameObject* NewObject(std::string name) { return new GameObject(std::move(name)); }
  static Scene MakeScene(int handle) { return Scene(handle); }
  static std::unique_ptr<Component> Clone(const Component& c) { return c.Clone(); }

  // Brings the hook state of a subtree in line with its active flags.
  static void Reconcile(GameObject* object);
  // Sets the in-tree active flags of a subtree without running hooks, so that
  // the first hooks of a new tree or scene already see all of it as active.
  static void RefreshActiveFlags(GameObject* object);
  // Marks a tree destroyed (Refs absent) and stops its frame tasks.
  static void MarkDestroyed(GameObject* object);
  // Runs OnDisable / OnDestroy for a marked tree and unlinks it.
  static void Teardown(GameObject* object);
  static void TeardownComponent(Component* component);
  static void MoveToScene(GameObject* root, detail::SceneData* scene);
  static void RemoveRoot(GameObject* object);
  static void AddRoot(GameObject* object);
  // Frees what teardown left (end of frame only: pointers stay valid in a frame).
  static void DeleteRemoved();

  static GameObject*& Owner(Component& c) { return c.gameObject_; }
  static bool& Awoken(Component& c) { return c.awoken_; }
  static bool& EnableCalled(Component& c) { return c.enableCalled_; }
  static bool& Started(Component& c) { return c.started_; }
  static bool& IsTransform(Component& c) { return c.isTransform_; }
  static int& RunningTasks(Component& c) { return c.runningTasks_; }
  static detail::SceneData*& SceneOf(GameObject& o) { return o.scene_; }
  static bool& ActiveInHierarchy(GameObject& o) { return o.activeInHierarchy_; }
  static bool& ActiveSelf(GameObject& o) { return o.activeSelf_; }
  static bool& Removed(GameObject& o) { return o.removed_; }
  static std::vector<std::unique_ptr<Component>>& Components(GameObject& o) { return o.components_; }
  static Transform*& Parent(Transform& t) { return t.parent_; }
  static std::vector<Transform*>& Children(Transform& t) { return t.children_; }
};

}  // namespace engine
