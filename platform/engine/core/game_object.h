#pragma once
// A game object: a named node of the object tree that carries components. The
// engine owns it; code keeps Ref<GameObject> (or raw pointers within a call).
// Its first component is always its Transform (or RectTransform).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/change_count.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene.h"

namespace engine {

namespace detail {
struct SceneData;
}

class GameObject final : public Object {
 public:
  ~GameObject() override;

  // A new active object, a root of the active scene or a child of `parent`
  // (in the parent's scene or template). During a scene's builder, roots go
  // into the scene being built.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // A new template root: belongs to no scene, never runs hooks, is found only
  // by FindObjectsOfTypeAll; Instantiate makes live copies of it.
  static GameObject* CreateTemplate(std::string name);
  // An active object of a loaded scene by name, roots first in scene order,
  // then depth first; a name with '/' is a path from a root ("Root/a/b").
  static GameObject* Find(std::string_view name);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int32_t layer() const { return layer_; }
  void SetLayer(int32_t layer) { ChangeCount::Assign(layer_, layer); }

  // Its own switch, and whether it and all its parents are on (in a loaded
  // scene; a template is never active in the tree).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Switches the object; components of the subtree get OnEnable / OnDisable
  // (and Awake at first activation); deactivation stops their frame tasks.
  void SetActive(bool active);

  Transform* transform() const;
  Scene scene() const;
  bool isTemplate() const;

  // Adds a component; on an active object its Awake and OnEnable run now. A
  // Transform subtype (RectTransform) replaces the object's transform.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth first from this object (itself first); objects inactive in the tree
  // are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then its parents up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  int componentCount() const { return static_cast<int>(components_.size()); }
  Component* GetComponentAt(int index) const { return components_[index].get(); }

  // Calls OnMessage(method, value) on every live component; true when one
  // answered that it handled it.
  bool SendMessage(std::string_view method, std::string_view value = {});

 private:
  friend struct ObjectAccess;
  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> component);
  Transform* ReplaceTransform(std::unique_ptr<Transform> transform);

  template <class T, class F>
  static bool Walk(const GameObject* object, bool includeInactive, F&& visit);

  std::string name_;
  std::string tag_ = "Untagged";
  int32_t layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool removed_ = false;
  detail::SceneData* scene_ = nullptr;  // null for templates
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "a component derives from engine::Component");
  if constexpr (std::is_base_of_v<Transform, T>) {
    return static_cast<T*>(ReplaceTransform(std::make_unique<T>(std::forward<Args>(args)...)));
  } else {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (c->IsAlive())
      if (auto* t = ComponentCast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (c->IsAlive())
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  return out;
}

// Calls visit(T*) for each matching component in the tree, depth first, until
// it answers false. Returns false when stopped.
template <class T, class F>
bool GameObject::Walk(const GameObject* object, bool includeInactive, F&& visit) {
  if (!object->IsAlive() || (!includeInactive && !object->activeInHierarchy_)) return true;
  for (auto& c : object->components_)
    if (c->IsAlive())
      if (auto* t = ComponentCast<T>(c.get()))
        if (!visit(t)) return false;
  Transform* node = object->transform();
  for (int i = 0; i < node->childCount(); ++i)
    if (!Walk<T>(node->GetChild(i)->gameObject(), includeInactive, visit)) return false;
  return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  Walk<T>(this, includeInactive, [&](T* t) { found = t; return false; });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Walk<T>(this, includeInactive, [&](T* t) { out.push_back(t); return true; });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (Transform* node = transform(); node; node = node->parent()) {
    GameObject* object = node->gameObject();
    if (!includeInactive && !object->activeInHierarchy()) continue;
    if (T* t = object->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

namespace detail {
// Every game object the engine holds, in creation order (for the find calls).
const std::vector<std::unique_ptr<GameObject>>& AllObjects();
bool InLoadedScene(const GameObject* object);
}  // namespace detail

template <class T>
  requires(!std::is_same_v<T, GameObject>)
T* Object::Instantiate(const T* original, Transform* parent) {
  static_assert(std::is_base_of_v<Component, T>, "instantiate a game object or a component");
  if (!original || !original->IsAlive()) return nullptr;
  const GameObject* source = original->gameObject();
  int index = 0;
  while (source->GetComponentAt(index) != original) ++index;
  GameObject* copy = Instantiate(source, parent);
  return copy ? static_cast<T*>(copy->GetComponentAt(index)) : nullptr;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  for (auto& object : detail::AllObjects()) {
    if (!object->IsAlive() || !detail::InLoadedScene(object.get())) continue;
    if (!includeInactive && !object->activeInHierarchy()) continue;
    if (T* t = object->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (auto& object : detail::AllObjects()) {
    if (!object->IsAlive() || !detail::InLoadedScene(object.get())) continue;
    if (!includeInactive && !object->activeInHierarchy()) continue;
    for (T* t : object->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <class T>
std::vector<T*> Object::FindObjectsOfTypeAll() {
  std::vector<T*> out;
  for (auto& object : detail::AllObjects()) {
    if (!object->IsAlive()) continue;
    for (T* t : object->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace engine
