#pragma once
// A component: behaviour attached to a game object. The engine calls its hooks
// in this order:
//   Awake       once, when its object first is active in the tree (during the
//               instantiation or scene load that makes it, or at activation);
//   OnEnable    each time it becomes active and enabled (right after Awake);
//   Start       once, before its first Update, in the frame's start pass
//               (never inside the instantiation or AddComponent call);
//   Update      every frame while active and enabled;
//   LateUpdate  every frame after all updates and the frame tasks;
//   OnDisable   when it stops being active and enabled (and before OnDestroy);
//   OnDestroy   at the end of the frame of Destroy (at once for
//               DestroyImmediate), only when Awake ran.
// An exception escaping a hook is logged as an exception record; the frame and
// the other components go on.
//
// Writing a component:
//   class Spinner : public engine::ComponentOf<Spinner> {
//    public:
//     void Update() override { ... }
//     void VisitRefs(engine::RefVisitor& v) override { v(target); }
//     engine::Ref<engine::Transform> target;
//   };
// ComponentOf supplies Clone() from the copy constructor; VisitRefs lists the
// Ref members so Instantiate can remap them into the copied tree.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/tasks/task.h"

namespace engine {

class GameObject;
class Transform;

// The class of a component for the engine's type checks (GetComponent and
// its kin, ComponentCast): each class made with ComponentOf or
// ComponentKindOf has one, linked to the one of its nearest such base, so a
// check walks a few pointers and compares no type names.
struct ComponentType {
  const ComponentType* base = nullptr;
};

// Which hooks of a class run every frame: the engine keeps a component on
// its update and late-update lists only for the hooks its class overrides.
struct FrameHooks {
  bool update = true;
  bool lateUpdate = true;
};

class Component : public Object {
 public:
  // The type checks' root: every component is a Component.
  using ComponentTypeOwner = Component;
  static const ComponentType kComponentType;

  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // The component's own switch; the object's active flag is separate.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the tree.
  bool isActiveAndEnabled() const;

  // Looks-ups on the component's object (see GameObject).
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Frame tasks run on this component. The first step runs inside the call; a
  // failure in it propagates to the caller. They stop when this component's
  // object is destroyed or deactivated (disabling the component does not stop
  // them). On an inactive object nothing starts and the handle is empty.
  TaskHandle StartCoroutine(Task task);
  void StopCoroutine(const TaskHandle& handle);
  void StopAllCoroutines();

  // Hooks (see the order above).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Application notices, sent to every active and enabled component.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // A named message (GameObject::SendMessage); answer true when handled.
  virtual bool OnMessage(std::string_view /*method*/, std::string_view /*value*/) { return false; }

  // Lists the component's Ref members for the instantiate remap.
  virtual void VisitRefs(RefVisitor& /*visitor*/) {}

  // The component's class (see ComponentType) and its per-frame hooks;
  // ComponentOf and ComponentKindOf answer for the classes they make.
  virtual const ComponentType& componentType() const { return kComponentType; }
  virtual FrameHooks frameHooks() const { return {}; }

 protected:
  Component() = default;
  Component(const Component& other);

  // A copy of this component (not yet attached). ComponentOf implements it.
  virtual std::unique_ptr<Component> Clone() const = 0;

 private:
  friend struct ObjectAccess;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  // Hook state kept by the engine.
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool isTransform_ = false;
  int runningTasks_ = 0;
};

namespace detail {
// Whether T inherits Component's own empty Update / LateUpdate (no class on
// the way overrides it). A name that cannot be taken plainly (overloaded or
// hidden) counts as overridden, so the hook still runs.
template <class T>
constexpr bool KeepsEmptyUpdate() {
  if constexpr (requires { &T::Update; })
    return std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  else
    return false;
}
template <class T>
constexpr bool KeepsEmptyLateUpdate() {
  if constexpr (requires { &T::LateUpdate; })
    return std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  else
    return false;
}
}  // namespace detail

// Gives Derived its own ComponentType and its frame hooks, for a class that
// is only derived from (an abstract one); ComponentOf does the same and more.
template <class Derived, class Base = Component>
class ComponentKindOf : public Base {
 public:
  using Base::Base;
  using ComponentTypeOwner = Derived;
  static constexpr ComponentType kComponentType{&Base::kComponentType};

  const ComponentType& componentType() const override { return kComponentType; }
  FrameHooks frameHooks() const override {
    return {!detail::KeepsEmptyUpdate<Derived>(), !detail::KeepsEmptyLateUpdate<Derived>()};
  }
};

// Implements Clone() for Derived from its copy constructor, and gives it its
// type and frame hooks (see ComponentKindOf):
//   class A : public ComponentOf<A> {...};       class B : public ComponentOf<B, A> {...};
template <class Derived, class Base = Component>
class ComponentOf : public ComponentKindOf<Derived, Base> {
 public:
  using ComponentKindOf<Derived, Base>::ComponentKindOf;

 protected:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// The component as a T, or null when it is none: a walk of its class's
// ComponentType chain for a class that has its own, else a dynamic_cast
// (interfaces, classes made without ComponentOf).
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (requires { requires std::is_same_v<typename T::ComponentTypeOwner, T>; }) {
    for (const ComponentType* t = &c->componentType(); t; t = t->base)
      if (t == &T::kComponentType) return static_cast<T*>(c);
    return nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
