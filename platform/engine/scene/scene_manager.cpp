/*
 * Keeps the registry of scene builders and carries out loads, now or over two progress steps. Both
 * ways end in the same internal Load, which clears the old scenes for a single load, runs the
 * builder, wakes the objects and then tells the listeners. Registrations, listeners and queued
 * loads sit in one static state, while the scenes themselves belong to the world. Scene handles
 * hold just a number, looked up again at each call, so a stale handle gives empty answers.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/logger.h"

namespace engine {

namespace detail {
void ResetResources();
}

namespace {

using A = ObjectAccess;

struct Registration {
  std::string name;
  SceneManager::Builder build;
};

// Stores the index and not the builder, so a scene registered again while its load waits is built
// by the newer builder.
struct PendingLoad {
  int buildIndex;
  LoadSceneMode mode;
  bool ready = false;  // one progress step made: completes at the next
  std::shared_ptr<AsyncOperation::State> state;
};

struct SceneState {
  std::vector<Registration> registry;
  std::vector<std::pair<SceneManager::ListenerId, SceneManager::LoadedListener>> listeners;
  SceneManager::ListenerId nextListener = 1;
  std::vector<PendingLoad> pending;
};

SceneState& State() {
  static SceneState state;
  return state;
}

int IndexOf(std::string_view name) {
  auto& registry = State().registry;
  for (size_t i = 0; i < registry.size(); ++i)
    if (registry[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Known(int buildIndex) { return buildIndex >= 0 && buildIndex < static_cast<int>(State().registry.size()); }

std::string IndexName(int buildIndex) {
  std::string name = "#";
  name += std::to_string(buildIndex);
  return name;
}

void LogUnknown(std::string_view what) {
  Logger::Log(LogType::Error, "Scene '" + std::string(what) + "' couldn't be loaded because it has not been registered.");
}

// Unloads every loaded scene but the kept one; their objects are destroyed.
void UnloadAll() {
  auto& world = detail::GetWorld();
  for (auto it = world.scenes.begin(); it != world.scenes.end();) {
    detail::SceneData* scene = it->get();
    if (scene == world.keptScene) {
      ++it;
      continue;
    }
    scene->loaded = false;
    // Walks a copy, so the loop holds even if marking an object changes the scene's root list.
    for (GameObject* root : std::vector<GameObject*>(scene->roots)) A::MarkDestroyed(root);
    // The record moves to retiredScenes before the erase, which would otherwise drop it while its
    // objects are merely marked destroyed.
    world.retiredScenes.push_back(std::move(*it));
    it = world.scenes.erase(it);
  }
  // The active scene may be among those just retired; Load sets a new one after the builder has
  // run.
  world.activeScene = nullptr;
}

void Load(int buildIndex, LoadSceneMode mode) {
  auto& world = detail::GetWorld();
  // A copy, because the builder may register scenes: that can move the vector's elements or
  // replace this very builder while it runs.
  Registration registration = State().registry[buildIndex];
  if (mode == LoadSceneMode::Single) UnloadAll();
  detail::SceneData* scene = detail::NewScene(registration.name, buildIndex);
  Scene handle = A::MakeScene(scene->handle);
  // A builder may load another scene. Saving the outer one lets its remaining objects go to the
  // right place afterwards.
  detail::SceneData* outer = world.buildingScene;
  world.buildingScene = scene;
  std::exception_ptr error;
  try {
    if (registration.build) registration.build(handle);
  } catch (...) {
    // The exception waits until the scene is in a consistent state: buildingScene must be restored
    // and the objects already made still get their hooks.
    error = std::current_exception();
  }
  world.buildingScene = outer;
  scene->loaded = true;
  // An additive load takes over only when nothing is active: with First active, adding Second
  // leaves First active.
  if (mode == LoadSceneMode::Single || !world.activeScene) world.activeScene = scene;
  // Every root gets its flags before the first Reconcile, so a hook that looks at a later root
  // does not meet stale ones.
  for (GameObject* root : scene->roots) A::RefreshActiveFlags(root);
  // Hooks may add roots, which would invalidate iterators; the index and the size read afresh each
  // time cover the new ones too.
  for (size_t i = 0; i < scene->roots.size(); ++i) A::Reconcile(scene->roots[i]);
  // Roots the builder kept across loads left the scene before this pass:
  // they get their hooks too (an object already running is left as it is).
  if (world.keptScene != nullptr)
    for (size_t i = 0; i < world.keptScene->roots.size(); ++i) A::Reconcile(world.keptScene->roots[i]);
  // After a failed builder the scene stays loaded with what was made, but the listeners are not
  // called.
  if (error) std::rethrow_exception(error);
  // Listeners may add or remove listeners. With the copy, one added now is first called at the
  // next load, and one removed now is still called this time.
  auto listeners = State().listeners;
  for (auto& entry : listeners) detail::Guarded([&] { entry.second(handle, mode); });
}

AsyncOperation Queue(int buildIndex, LoadSceneMode mode) {
  auto state = std::make_shared<AsyncOperation::State>();
  State().pending.push_back({buildIndex, mode, false, state});
  return AsyncOperation(state);
}

}  // namespace

namespace detail {

// Takes each queued load one step per call. A load queued in frame 5 gets 0.9 at the end of frame
// 5 and is loaded and done at the end of frame 6. One queued by a listener during this pass lands
// at the end of the list, is reached by the same loop and gets its 0.9 at once.
void ProgressSceneLoads() {
  auto& pending = State().pending;
  // Index loop: a load's listeners may ask for more loads.
  for (size_t i = 0; i < pending.size();) {
    if (!pending[i].ready) {
      pending[i].ready = true;
      pending[i].state->progress = 0.9f;
      ++i;
      continue;
    }
    // Copied and erased before Load runs, since Load can append to this vector and move its
    // elements. The index stays put because the next entry slides into its place.
    PendingLoad load = pending[i];
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    Guarded([&] { Load(load.buildIndex, load.mode); });
    load.state->progress = 1;
    // Set only after the load, so a waiter that sees done finds the scene's objects there. The
    // outcome of the builder is not looked at.
    load.state->done = true;
  }
}

// Listener ids start again at 1, so an id from before the reset may later name another listener.
void ResetScenes() {
  State() = SceneState();
  ResetResources();
}

}  // namespace detail

bool Scene::IsValid() const { return handle_ != 0 && detail::FindScene(handle_); }

const std::string& Scene::name() const {
  // Static, so the returned reference stays valid when there is no scene to take a name from.
  static const std::string none;
  auto* scene = detail::FindScene(handle_);
  return scene ? scene->name : none;
}

int Scene::buildIndex() const {
  auto* scene = detail::FindScene(handle_);
  return scene ? scene->buildIndex : -1;
}

bool Scene::isLoaded() const {
  auto* scene = detail::FindScene(handle_);
  return scene && scene->loaded;
}

// Roots marked destroyed can still be in the scene's list, so they are filtered out here;
// rootCount counts the filtered list for the same reason.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (auto* scene = detail::FindScene(handle_))
    for (GameObject* root : scene->roots)
      if (root->IsAlive()) out.push_back(root);
  return out;
}

int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

int SceneManager::RegisterScene(std::string name, Builder build) {
  auto& registry = State().registry;
  // An index stays valid until the reset because entries are replaced in place and not removed.
  // With First at 0 and Second at 1, registering First again returns 0.
  int index = IndexOf(name);
  if (index >= 0) {
    registry[index].build = std::move(build);
    return index;
  }
  registry.push_back({std::move(name), std::move(build)});
  return static_cast<int>(registry.size()) - 1;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(State().registry.size()); }

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  int index = IndexOf(name);
  if (index < 0) return LogUnknown(name);
  Load(index, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!Known(buildIndex)) return LogUnknown(IndexName(buildIndex));
  Load(buildIndex, mode);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  int index = IndexOf(name);
  if (index < 0) {
    LogUnknown(name);
    return {};
  }
  return Queue(index, mode);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (!Known(buildIndex)) {
    LogUnknown(IndexName(buildIndex));
    return {};
  }
  return Queue(buildIndex, mode);
}

Scene SceneManager::GetActiveScene() {
  auto* scene = detail::GetWorld().activeScene;
  return scene ? A::MakeScene(scene->handle) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
  auto* data = detail::FindScene(scene.handle());
  auto& world = detail::GetWorld();
  // The kept scene is refused, so new root objects cannot end up surviving loads by accident of
  // the active scene.
  if (!data || !data->loaded || data == world.keptScene) return false;
  world.activeScene = data;
  return true;
}

// The world's list includes the kept scene, hence the one less.
int SceneManager::sceneCount() { return static_cast<int>(detail::GetWorld().scenes.size()) - 1; }

Scene SceneManager::GetSceneAt(int index) {
  auto& world = detail::GetWorld();
  if (index < 0 || index >= sceneCount()) return {};
  return A::MakeScene(world.scenes[index]->handle);
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  // When a scene was added twice under one name, the earlier entry in the world's list is
  // returned.
  for (auto& scene : detail::GetWorld().scenes)
    if (scene->name == name && scene.get() != detail::GetWorld().keptScene) return A::MakeScene(scene->handle);
  return {};
}

SceneManager::ListenerId SceneManager::AddSceneLoaded(LoadedListener listener) {
  auto& state = State();
  ListenerId id = state.nextListener++;
  state.listeners.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveSceneLoaded(ListenerId id) {
  std::erase_if(State().listeners, [id](auto& entry) { return entry.first == id; });
}

}  // namespace engine
