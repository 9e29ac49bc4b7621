/*
 * Holds one process-wide store of objects, components and scenes and takes them through waking,
 * starting, updating and destruction. Reconcile runs the wake and enable hooks and queues
 * components for RunStartPass, after which the update passes reach them. Destruction is staged:
 * MarkDestroyed flags and queues a tree, ProcessPendingDestroys runs its last hooks and unlinks
 * it, and DeleteRemoved frees the memory. Hooks run through Guarded, so one that throws is logged
 * and the pass goes on.
 */
#include "engine/core/world.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/log/logger.h"
#include "engine/time/time.h"

namespace engine {
namespace detail {
namespace {

using A = ObjectAccess;

// The bare store, possibly without scenes. NewScene must use this and not GetWorld: while
// keptScene is still null, GetWorld would call MakeFirstScenes, which calls NewScene again without
// end.
World& RawWorld() {
  static World world;
  return world;
}

// keptScene is still null during both NewScene calls, so each appends and the kept scene ends up
// last.
void MakeFirstScenes(World& world) {
  world.activeScene = NewScene("Untitled", -1);
  world.activeScene->loaded = true;
  world.keptScene = NewScene("DontDestroyOnLoad", -1);
  world.keptScene->loaded = true;
}

// The demangled text is allocated with malloc, hence the free. If demangling fails, the raw type
// name is used.
std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

// Whether a hook changed the activity the caller was working from.
bool Changed(GameObject* object, bool expected) { return A::ActiveInHierarchy(*object) != expected; }

}  // namespace

World& GetWorld() {
  World& world = RawWorld();
  if (!world.keptScene) MakeFirstScenes(world);
  return world;
}

// A component with only an Update goes on behaviours and updates. TeardownComponent has to clear
// the same lists.
void RegisterBehaviour(World& world, Component* component) {
  world.behaviours.push_back(component);
  const FrameHooks hooks = component->frameHooks();
  if (hooks.update) world.updates.push_back(component);
  if (hooks.lateUpdate) world.lateUpdates.push_back(component);
}

SceneData* NewScene(std::string name, int buildIndex) {
  World& world = RawWorld();
  auto scene = std::make_unique<SceneData>();
  scene->handle = world.nextSceneHandle++;
  scene->name = std::move(name);
  scene->buildIndex = buildIndex;
  // The kept scene stays last so that finds visit loaded scenes first.
  auto at = world.scenes.end();
  // With scenes [A, kept], a new scene B goes in before the last: [A, B, kept].
  if (world.keptScene && !world.scenes.empty()) at = world.scenes.end() - 1;
  return world.scenes.insert(at, std::move(scene))->get();
}

SceneData* FindScene(int handle) {
  for (auto& scene : RawWorld().scenes)
    if (scene->handle == handle) return scene.get();
  return nullptr;
}

// The lists of raw pointers are emptied before the objects they point into are freed, and scenes
// go after the objects that refer to them. nextSceneHandle is not reset, so a handle from before
// the reset finds no scene afterwards.
void ResetWorld() {
  World& world = RawWorld();
  ChangeCount::NoteStructure();
  ResetTasks();
  world.behaviours.clear();
  world.updates.clear();
  world.lateUpdates.clear();
  world.pendingStart.clear();
  world.pendingDestroyObjects.clear();
  world.pendingDestroyComponents.clear();
  world.timedDestroys.clear();
  world.graveyard.clear();
  world.objects.clear();
  world.scenes.clear();
  world.retiredScenes.clear();
  // keptScene must be null before MakeFirstScenes, since NewScene reads it to choose the insert
  // position.
  world.activeScene = world.keptScene = world.buildingScene = nullptr;
  world.removedSome = false;
  MakeFirstScenes(world);
}

void ShutdownWorld() {
  World& world = GetWorld();
  // Every live root of every scene, then every template, goes with its hooks.
  for (auto& object : world.objects) {
    // Children are skipped because MarkDestroyed covers the whole tree below a root.
    if (!object->IsAlive() || A::Removed(*object) || object->transform()->parent()) continue;
    A::MarkDestroyed(object.get());
  }
  // Has to come before ResetWorld, which frees objects without running their hooks.
  ProcessPendingDestroys();
  ResetTasks();
  ResetWorld();
}

// Needs a non-null pointer, as Guarded passes from inside its catch. Rethrowing recovers the type,
// and typeid gives the dynamic one: a std::out_of_range is logged under that name, while a thrown
// int becomes "unknown exception".
void LogException(std::exception_ptr error) {
  std::string text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = TypeName(typeid(e)) + ": " + e.what();
  } catch (...) {
    text = "unknown exception";
  }
  Logger::LogWithTrace(LogType::Exception, text, Logger::CaptureStackTrace(2));
}

void RunStartPass() {
  World& world = GetWorld();
  // Index loop: a Start may add components (appended, handled in this pass).
  for (size_t i = 0; i < world.pendingStart.size(); ++i) {
    Component* c = world.pendingStart[i];
    if (!c) continue;
    if (!c->IsAlive()) {
      world.pendingStart[i] = nullptr;
      continue;
    }
    // A component that is awake but not enabled stays queued: from [a enabled, b disabled], a
    // starts and [b] is left for a later pass.
    if (A::EnableCalled(*c) && !A::Started(*c)) {
      // Set before the call, so a Start that throws is not run again.
      A::Started(*c) = true;
      world.pendingStart[i] = nullptr;
      Guarded([c] { c->Start(); });
    }
  }
  std::erase(world.pendingStart, nullptr);
}

// Entries are skipped when null (torn down alone), not started, disabled or already marked
// destroyed. Teardown nulls entries and leaves the list length alone, so the indexes stay good
// during the pass.
template <class F>
void RunBehaviours(std::vector<Component*>& list, F hook) {
  // Components added during the pass wait for the next frame.
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c && A::Started(*c) && A::EnableCalled(*c) && c->IsAlive()) Guarded([&] { hook(c); });
  }
}

void RunUpdatePass() {
  RunBehaviours(GetWorld().updates, [](Component* c) { c->Update(); });
}

void RunLateUpdatePass() {
  RunBehaviours(GetWorld().lateUpdates, [](Component* c) { c->LateUpdate(); });
}

void ProcessPendingDestroys() {
  World& world = GetWorld();
  if (!world.timedDestroys.empty()) {
    // The due ones leave the list before they are destroyed: their hooks may
    // ask for more timed destroys.
    const float now = Time::time();
    // Entries still waiting go to the front. At now = 5, one due at 5 is taken and one due at 7
    // stays, unless its object is already gone, in which case it leaves the list too.
    auto due = std::partition(world.timedDestroys.begin(), world.timedDestroys.end(),
                              [now](const World::TimedDestroy& d) { return d.object && now < d.due; });
    std::vector<Ref<Object>> ready;
    for (auto it = due; it != world.timedDestroys.end(); ++it) ready.push_back(it->object);
    world.timedDestroys.erase(due, world.timedDestroys.end());
    for (const Ref<Object>& object : ready) Object::Destroy(object.get());
  }
  // Hooks may destroy more; go on until nothing is pending.
  while (!world.pendingDestroyObjects.empty() || !world.pendingDestroyComponents.empty()) {
    // Swapping with the empty scratch lists lets hooks append to the pending lists while this
    // batch is walked, and keeps both buffers for reuse.
    world.scratchComponents.swap(world.pendingDestroyComponents);
    world.scratchObjects.swap(world.pendingDestroyObjects);
    for (Component* c : world.scratchComponents) A::TeardownComponent(c);
    // An object may have been removed with another tree earlier in the batch; it must not be torn
    // down twice.
    for (GameObject* o : world.scratchObjects)
      if (!A::Removed(*o)) A::Teardown(o);
    world.scratchComponents.clear();
    world.scratchObjects.clear();
  }
  A::DeleteRemoved();
}

}  // namespace detail

using detail::GetWorld;
using detail::Guarded;

// Works from the parent down: an object is active when its own flag, its parent's activity and its
// life all hold, and a root takes its scene's loaded flag in place of a parent. With an inactive
// parent, a child whose activeSelf is true still counts as inactive.
void ObjectAccess::Reconcile(GameObject* object) {
  if (Removed(*object)) return;
  ChangeCount::NoteStructure();
  Transform* node = object->transform();
  GameObject* parent = node->parent() ? node->parent()->gameObject() : nullptr;
  bool parentActive = parent ? ActiveInHierarchy(*parent) : (SceneOf(*object) && SceneOf(*object)->loaded);
  bool now = object->activeSelf() && parentActive && object->IsAlive();
  ActiveInHierarchy(*object) = now;
  auto& components = Components(*object);
  // Index loops: hooks may add components or children.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->IsAlive() || IsTransform(*c)) continue;
    if (now) {
      if (!Awoken(*c)) {
        // Set before the hook, so a nested Reconcile from within Awake does not wake the component
        // twice.
        Awoken(*c) = true;
        GetWorld().pendingStart.push_back(c);
        Guarded([c] { c->Awake(); });
        // The hook flipped this object's activity, so `now` is stale. Going on would run hooks for
        // the wrong state, here and in the children.
        if (detail::Changed(object, now)) return;
      }
      if (c->enabled() && !EnableCalled(*c) && c->IsAlive()) {
        EnableCalled(*c) = true;
        Guarded([c] { c->OnEnable(); });
        if (detail::Changed(object, now)) return;
      }
    } else {
      if (EnableCalled(*c)) {
        EnableCalled(*c) = false;
        Guarded([c] { c->OnDisable(); });
        if (detail::Changed(object, now)) return;
      }
      if (RunningTasks(*c) > 0) detail::StopTasksOf(c);
    }
  }
  auto& children = Children(*node);
  for (size_t i = 0; i < children.size(); ++i) Reconcile(children[i]->gameObject());
}

// Uses the same rule as Reconcile. The parent's flag must already be right, because each level
// reads the one above.
void ObjectAccess::RefreshActiveFlags(GameObject* object) {
  if (Removed(*object)) return;
  ChangeCount::NoteStructure();
  Transform* node = object->transform();
  GameObject* parent = node->parent() ? node->parent()->gameObject() : nullptr;
  bool parentActive = parent ? ActiveInHierarchy(*parent) : (SceneOf(*object) && SceneOf(*object)->loaded);
  ActiveInHierarchy(*object) = object->activeSelf() && parentActive && object->IsAlive();
  for (Transform* child : Children(*node)) RefreshActiveFlags(child->gameObject());
}

// Only the top of the tree is queued. Descendants are no longer alive afterwards, so marking one
// later returns at once and it is not queued separately.
void ObjectAccess::MarkDestroyed(GameObject* object) {
  if (!object->IsAlive()) return;
  struct Mark {
    static void Tree(GameObject* o) {
      LifeOf(*o).alive = false;
      for (auto& c : Components(*o)) {
        LifeOf(*c).alive = false;
        if (RunningTasks(*c) > 0) detail::StopTasksOf(c.get());
      }
      for (Transform* child : Children(*o->transform())) Tree(child->gameObject());
    }
  };
  Mark::Tree(object);
  ChangeCount::NoteStructure();
  GetWorld().pendingDestroyObjects.push_back(object);
}

// Within an object all OnDisable calls come before the first OnDestroy, and its children follow.
// For components A and B: A and B are disabled, then A and B destroyed. Components that never woke
// get no OnDestroy.
void ObjectAccess::Teardown(GameObject* object) {
  struct Hooks {
    static void Tree(GameObject* o) {
      for (size_t i = 0; i < Components(*o).size(); ++i) {
        Component* c = Components(*o)[i].get();
        if (EnableCalled(*c)) {
          EnableCalled(*c) = false;
          Guarded([c] { c->OnDisable(); });
        }
      }
      for (size_t i = 0; i < Components(*o).size(); ++i) {
        Component* c = Components(*o)[i].get();
        if (Awoken(*c) && !IsTransform(*c)) {
          Awoken(*c) = false;
          Guarded([c] { c->OnDestroy(); });
        }
      }
      auto& children = Children(*o->transform());
      for (size_t i = 0; i < children.size(); ++i) Tree(children[i]->gameObject());
    }
    static void Remove(GameObject* o) {
      Removed(*o) = true;
      ActiveInHierarchy(*o) = false;
      for (Transform* child : Children(*o->transform())) Remove(child->gameObject());
    }
  };
  Hooks::Tree(object);
  Transform* node = object->transform();
  if (Transform* parent = node->parent()) {
    std::erase(Children(*parent), node);
    Parent(*node) = nullptr;
  } else {
    RemoveRoot(object);
  }
  // Flags the tree only after the hooks, so children they added under it are covered as well.
  Hooks::Remove(object);
  ChangeCount::NoteStructure();
  GetWorld().removedSome = true;
}

void ObjectAccess::TeardownComponent(Component* c) {
  GameObject* owner = c->gameObject();
  // If the owner is removed, its own teardown has already run this component's hooks.
  if (!owner || Removed(*owner)) return;
  auto& components = Components(*owner);
  auto it = std::find_if(components.begin(), components.end(), [c](auto& p) { return p.get() == c; });
  if (it == components.end()) return;
  if (EnableCalled(*c)) {
    EnableCalled(*c) = false;
    Guarded([c] { c->OnDisable(); });
  }
  if (Awoken(*c)) {
    Awoken(*c) = false;
    Guarded([c] { c->OnDestroy(); });
  }
  // The hooks may have changed the list; look the component up again.
  it = std::find_if(components.begin(), components.end(), [c](auto& p) { return p.get() == c; });
  if (it == components.end()) return;
  auto& world = GetWorld();
  // Entries are nulled, not erased, so that a pass walking by index does not shift; DeleteRemoved
  // drops them later.
  for (auto* list : {&world.behaviours, &world.updates, &world.lateUpdates})
    for (auto& b : *list)
      if (b == c) b = nullptr;
  for (auto& p : world.pendingStart)
    if (p == c) p = nullptr;
  // Ownership moves out before the erase, which keeps the component's memory until DeleteRemoved.
  world.graveyard.push_back(std::move(*it));
  world.removedSome = true;
  components.erase(it);
  ChangeCount::NoteStructure();
}

void ObjectAccess::DeleteRemoved() {
  auto& world = GetWorld();
  if (!world.removedSome) return;
  world.removedSome = false;
  // Reads the component and its owner, so the lists must be swept before the graveyard and the
  // objects are freed.
  auto gone = [](Component* c) { return !c || Removed(*c->gameObject()); };
  std::erase_if(world.behaviours, gone);
  std::erase_if(world.updates, gone);
  std::erase_if(world.lateUpdates, gone);
  std::erase_if(world.pendingStart, gone);
  world.graveyard.clear();
  std::erase_if(world.objects, [](auto& o) { return Removed(*o); });
  std::erase_if(world.retiredScenes, [](auto& scene) { return scene->roots.empty(); });
}

void ObjectAccess::AddRoot(GameObject* object) {
  if (auto* scene = SceneOf(*object)) scene->roots.push_back(object);
}

// Finds the list through the object's current scene, so it must run before MoveToScene changes
// that.
void ObjectAccess::RemoveRoot(GameObject* object) {
  if (auto* scene = SceneOf(*object)) std::erase(scene->roots, object);
}

// Changes only the scene pointers of the tree; the root lists are left to RemoveRoot and AddRoot.
void ObjectAccess::MoveToScene(GameObject* root, detail::SceneData* scene) {
  SceneOf(*root) = scene;
  for (Transform* child : Children(*root->transform())) MoveToScene(child->gameObject(), scene);
}

}  // namespace engine
