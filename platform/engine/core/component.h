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

#include "engine/core/object.h"
#include "engine/tasks/task.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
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

// Implements Clone() for Derived from its copy constructor:
//   class A : public ComponentOf<A> {...};       class B : public ComponentOf<B, A> {...};
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;

 protected:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
