/*
 * Creates, copies and destroys engine objects, with the shared lists kept in the world. Destroy
 * clears the object's Life at once, so Refs read as null, and leaves the removal for later;
 * DestroyImmediate does both in one call. Instantiate copies the whole tree first, then remaps its
 * references, links it into a scene, registers its behaviours and brings its active state up to
 * date last.
 */
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/log/logger.h"
#include "engine/time/time.h"

namespace engine {
namespace {

using A = ObjectAccess;
using LifeMap = std::unordered_map<const detail::Life*, std::shared_ptr<detail::Life>>;

int32_t NextId() {
  static int32_t next = 0;
  return ++next;
}

// Points Refs into the original tree at the matching copies.
class Remapper final : public RefVisitor {
 public:
  explicit Remapper(const LifeMap& map) : map_(map) {}

 protected:
  // Swaps the Life a Ref shares, which redirects it without knowing its type. Targets outside the
  // copied tree are not in the map and stay as they are.
  void Visit(RefBase& ref) override {
    auto& life = A::RefLife(ref);
    if (!life) return;
    auto it = map_.find(life.get());
    if (it != map_.end()) life = it->second;
  }

 private:
  const LifeMap& map_;
};

// Copies depth first and records each new object in `made` before filling it, so that Instantiate
// can find a half-built tree if a later copy throws.
GameObject* CloneTree(const GameObject* source, LifeMap& map, std::vector<GameObject*>& made) {
  GameObject* copy = A::NewObject(source->name());
  detail::GetWorld().objects.emplace_back(copy);
  made.push_back(copy);
  copy->SetTag(source->tag());
  copy->SetLayer(source->layer());
  A::ActiveSelf(*copy) = source->activeSelf();
  map[&A::LifeOf(*source)] = A::LifePtr(*copy);
  for (int i = 0; i < source->componentCount(); ++i) {
    const Component* original = source->GetComponentAt(i);
    // Components and children already destroyed but not yet removed are left out of the copy.
    if (!original->IsAlive()) continue;
    std::unique_ptr<Component> c = A::Clone(*original);
    A::Owner(*c) = copy;
    map[&A::LifeOf(*original)] = A::LifePtr(*c);
    A::Components(*copy).push_back(std::move(c));
  }
  Transform* node = copy->transform();
  const Transform* from = source->transform();
  for (int i = 0; i < from->childCount(); ++i) {
    const GameObject* child = from->GetChild(i)->gameObject();
    if (!child->IsAlive()) continue;
    GameObject* childCopy = CloneTree(child, map, made);
    A::Parent(*childCopy->transform()) = node;
    A::Children(*node).push_back(childCopy->transform());
  }
  return copy;
}

}  // namespace

Object::Object() : life_(std::make_shared<detail::Life>()), id_(NextId()) { life_->object = this; }

// Takes nothing from its argument: the fresh Life keeps Refs to the source from following the
// copy.
Object::Object(const Object&) : Object() {}

// Refs may still hold the Life, so its pointer is cleared before the memory goes.
Object::~Object() {
  life_->alive = false;
  life_->object = nullptr;
}

void Object::Destroy(Object* object) {
  // Also stops a second Destroy from queueing the same component twice.
  if (!object || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    A::MarkDestroyed(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(object);
  if (!c) return;
  if (dynamic_cast<Transform*>(c)) {
    Logger::Log(LogType::Error, "Destroying the transform component is not permitted; destroy the game object instead.");
    return;
  }
  A::LifeOf(*c).alive = false;
  ChangeCount::NoteStructure();
  if (A::RunningTasks(*c) > 0) detail::StopTasksOf(c);
  detail::GetWorld().pendingDestroyComponents.push_back(c);
}

void Object::Destroy(Object* object, float t) {
  if (!object || !object->IsAlive()) return;
  if (t <= 0) {
    Destroy(object);
    return;
  }
  // Holds a Ref, so an object destroyed earlier by other means reads as null when the time comes.
  // A delay of 2 requested at time 10 is due at 12.
  detail::GetWorld().timedDestroys.push_back({Ref<Object>(object), Time::time() + t});
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (A::Removed(*go)) return;
    // An object already marked by Destroy skips the marking but is still torn down now.
    if (go->IsAlive()) {
      A::MarkDestroyed(go);
      std::erase(detail::GetWorld().pendingDestroyObjects, go);
    }
    A::Teardown(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(object);
  if (!c || dynamic_cast<Transform*>(c)) return;
  if (c->IsAlive()) {
    A::LifeOf(*c).alive = false;
    if (A::RunningTasks(*c) > 0) detail::StopTasksOf(c);
  }
  // Done for a component queued earlier by Destroy too, so the queue keeps no pointer to one torn
  // down here.
  std::erase(detail::GetWorld().pendingDestroyComponents, c);
  A::TeardownComponent(c);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (!object || !object->IsAlive()) return;
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
  if (!go || go->isTemplate()) return;
  GameObject* root = go->transform()->root()->gameObject();
  auto& world = detail::GetWorld();
  if (A::SceneOf(*root) == world.keptScene) return;
  A::RemoveRoot(root);
  A::MoveToScene(root, world.keptScene);
  A::AddRoot(root);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
  if (!original || !original->IsAlive()) return nullptr;
  if (parent && !parent->IsAlive()) return nullptr;
  LifeMap map;
  std::vector<GameObject*> made;
  GameObject* copy = nullptr;
  try {
    copy = CloneTree(original, map, made);
  } catch (...) {
    // A copy constructor failed: drop the partial copy. It ran no hook and is
    // linked only to itself, so it is just marked for removal.
    for (GameObject* o : made) {
      A::LifeOf(*o).alive = false;
      for (auto& c : A::Components(*o)) A::LifeOf(*c).alive = false;
      A::Removed(*o) = true;
    }
    detail::GetWorld().removedSome = true;
    throw;
  }
  // Waits until the tree is complete, since a Ref may point to an object copied later than its
  // holder.
  Remapper remapper(map);
  for (GameObject* o : made)
    for (auto& c : A::Components(*o)) c->VisitRefs(remapper);

  auto& world = detail::GetWorld();
  detail::SceneData* scene =
      parent ? A::SceneOf(*parent->gameObject()) : (world.buildingScene ? world.buildingScene : world.activeScene);
  A::MoveToScene(copy, scene);
  if (parent) {
    // Linked after copying because `parent` may lie inside the original tree, where CloneTree
    // would otherwise walk into its own copy.
    A::Parent(*copy->transform()) = parent;
    A::Children(*parent).push_back(copy->transform());
  } else {
    A::AddRoot(copy);
  }
  for (GameObject* o : made)
    for (auto& c : A::Components(*o))
      if (!A::IsTransform(*c)) detail::RegisterBehaviour(world, c.get());
  A::RefreshActiveFlags(copy);
  A::Reconcile(copy);
  return copy;
}

}  // namespace engine
