/*
 * Makes game objects, finds them by name and manages the component list each one owns. A new
 * object is stored in the world, given its transform and linked into the tree before Reconcile
 * settles its active state; SetActive goes through the same Reconcile. Hooks run inside some of
 * these calls and can change the object, so its state is read again after them.
 */
#include "engine/core/world.h"

namespace engine {
namespace {

using A = ObjectAccess;

GameObject* MakeObject(std::string name, Transform* parent, detail::SceneData* scene) {
  GameObject* object = A::NewObject(std::move(name));
  auto& world = detail::GetWorld();
  world.objects.emplace_back(object);
  A::SceneOf(*object) = scene;
  // The transform takes the first slot, which transform() relies on, and skips Attach, so it is
  // not registered as a behaviour here.
  auto node = std::make_unique<Transform>();
  A::Owner(*node) = object;
  A::IsTransform(*node) = true;
  Transform* raw = node.get();
  A::Components(*object).push_back(std::move(node));
  if (parent) {
    A::Parent(*raw) = parent;
    A::Children(*parent).push_back(raw);
  } else {
    A::AddRoot(object);
  }
  // Comes last because the active state depends on the scene and the parent set above.
  A::Reconcile(object);
  return object;
}

GameObject* FindIn(Transform* node, std::string_view name) {
  GameObject* object = node->gameObject();
  // An inactive object hides its whole subtree from the search.
  if (!object->IsAlive() || !object->activeInHierarchy()) return nullptr;
  if (object->name() == name) return object;
  for (int i = 0; i < node->childCount(); ++i)
    if (GameObject* found = FindIn(node->GetChild(i), name)) return found;
  return nullptr;
}

}  // namespace

namespace detail {
const std::vector<std::unique_ptr<GameObject>>& AllObjects() { return GetWorld().objects; }
bool InLoadedScene(const GameObject* object) {
  auto* scene = A::SceneOf(const_cast<GameObject&>(*object));
  return scene && scene->loaded;
}
}  // namespace detail

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  if (parent && !parent->IsAlive()) parent = nullptr;
  auto& world = detail::GetWorld();
  // A child takes its parent's scene, which is null inside a template. A dead parent was dropped
  // above, so the object becomes a root instead.
  detail::SceneData* scene =
      parent ? A::SceneOf(*parent->gameObject()) : (world.buildingScene ? world.buildingScene : world.activeScene);
  return MakeObject(std::move(name), parent, scene);
}

GameObject* GameObject::CreateTemplate(std::string name) { return MakeObject(std::move(name), nullptr, nullptr); }

GameObject* GameObject::Find(std::string_view name) {
  auto& world = detail::GetWorld();
  if (name.find('/') != std::string_view::npos) {
    // "/Root/a/b" loses its first slash here, then splits into "Root" and "a/b".
    if (name.front() == '/') name.remove_prefix(1);
    size_t cut = name.find('/');
    std::string_view first = name.substr(0, cut);
    std::string_view rest = cut == std::string_view::npos ? std::string_view() : name.substr(cut + 1);
    for (auto& scene : world.scenes) {
      if (!scene->loaded) continue;
      for (GameObject* root : scene->roots) {
        // Roots may share a name, so a path missing under one is still tried under the next.
        if (!root->IsAlive() || !root->activeInHierarchy() || root->name() != first) continue;
        Transform* found = root->transform()->Find(rest);
        if (found && found->gameObject()->activeInHierarchy() && found->IsAlive()) return found->gameObject();
      }
    }
    return nullptr;
  }
  for (auto& scene : world.scenes) {
    if (!scene->loaded) continue;
    for (GameObject* root : scene->roots)
      if (GameObject* found = FindIn(root->transform(), name)) return found;
  }
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (!IsAlive() || activeSelf_ == active) return;
  activeSelf_ = active;
  A::Reconcile(this);
}

Transform* GameObject::transform() const { return static_cast<Transform*>(components_.front().get()); }

Scene GameObject::scene() const { return scene_ ? A::MakeScene(scene_->handle) : Scene(); }

bool GameObject::isTemplate() const { return scene_ == nullptr; }

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  A::Owner(*c) = this;
  components_.push_back(std::move(component));
  ChangeCount::NoteStructure();
  auto& world = detail::GetWorld();
  detail::RegisterBehaviour(world, c);
  if (activeInHierarchy_ && IsAlive()) {
    A::Awoken(*c) = true;
    world.pendingStart.push_back(c);
    detail::Guarded([c] { c->Awake(); });
    // Awake may have disabled or destroyed the component or deactivated its object, or may already
    // have led to OnEnable through SetEnabled, so everything is checked again.
    if (c->enabled() && c->IsAlive() && activeInHierarchy_ && !A::EnableCalled(*c)) {
      A::EnableCalled(*c) = true;
      detail::Guarded([c] { c->OnEnable(); });
    }
  }
  return c;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> node) {
  Transform* old = transform();
  Vector3 position = old->localPosition();
  Transform* raw = node.get();
  A::Owner(*raw) = this;
  A::IsTransform(*raw) = true;
  raw->SetLocalRotation(old->localRotation());
  raw->SetLocalScale(old->localScale());
  A::Parent(*raw) = old->parent();
  A::Children(*raw) = std::move(A::Children(*old));
  for (Transform* child : A::Children(*raw)) A::Parent(*child) = raw;
  // The entry is swapped in place, so the order of the siblings stays.
  if (Transform* parent = old->parent())
    for (auto& sibling : A::Children(*parent))
      if (sibling == old) sibling = raw;
  A::LifeOf(*old).alive = false;
  // The old transform moves to the graveyard instead of being freed here, so a pointer still held
  // to it does not dangle at once.
  detail::GetWorld().graveyard.push_back(std::move(components_.front()));
  detail::GetWorld().removedSome = true;
  components_.front() = std::move(node);
  // Set last, when the new node already has its parent and its slot.
  raw->SetLocalPosition(position);
  ChangeCount::NoteStructure();
  return raw;
}

bool GameObject::SendMessage(std::string_view method, std::string_view value) {
  bool handled = false;
  // Walks by index and reads the size each time, since a handler may add components and move the
  // vector's storage.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->IsAlive()) continue;
    // OnMessage stands left of the ||, so components after the first one that handled the message
    // still receive it.
    detail::Guarded([&] { handled = c->OnMessage(method, value) || handled; });
  }
  return handled;
}

}  // namespace engine
