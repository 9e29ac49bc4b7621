#pragma once
// The base of every engine object (game objects and components) and the weak
// reference `Ref<T>` through which code keeps hold of one. The engine owns all
// objects; a Ref reads as absent from the moment its object is destroyed, even
// though the object itself is removed only at the end of the frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Transform;

namespace detail {
// Shared between an object and every Ref to it; outlives the object.
struct Life {
  Object* object = nullptr;
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  // False from the moment the object is destroyed (Destroy marks at once).
  bool IsAlive() const { return life_->alive; }
  int32_t GetInstanceID() const { return id_; }

  // Destroys a game object (with its children) or a single component. The
  // object reads as absent at once; its OnDisable/OnDestroy hooks run and it is
  // removed at the end of the frame. Null or already destroyed: nothing.
  static void Destroy(Object* object);
  // The same after `t` seconds of scaled game time (at the end of the frame
  // in which they have passed); 0 or less: now.
  static void Destroy(Object* object, float t);
  // The same, with the hooks and the removal done now. Never call it on the
  // object whose hook is running.
  static void DestroyImmediate(Object* object);
  // Keeps the object's root (and its whole tree) across single scene loads.
  static void DontDestroyOnLoad(Object* object);

  // A deep copy of a game object tree with all its components (or of the tree
  // of a component, returning the copy's matching component). References that
  // components hold to objects inside the copied tree are remapped to the
  // copies. The copy goes under `parent` (keeping its local values) or becomes
  // a root of the active scene, and gets its hooks as any new object.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  template <class T>
    requires(!std::is_same_v<T, GameObject>)
  static T* Instantiate(const T* original, Transform* parent = nullptr);

  // The first component of type T on a live object of a loaded scene (in
  // creation order); active objects only unless includeInactive.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  // Every such component.
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  // Every component of type T the engine holds: inactive ones and templates too.
  template <class T>
  static std::vector<T*> FindObjectsOfTypeAll();

 protected:
  Object();
  // A copy is a new object: new identity, new liveness.
  Object(const Object&);

 private:
  friend class RefBase;
  friend struct ObjectAccess;
  std::shared_ptr<detail::Life> life_;
  int32_t id_;
};

// The untyped part of Ref, used by the instantiate remap.
class RefBase {
 public:
  explicit operator bool() const { return life_ && life_->alive; }

 protected:
  RefBase() = default;
  explicit RefBase(const Object* object) {
    if (object) life_ = object->life_;
  }
  Object* Raw() const { return (life_ && life_->alive) ? life_->object : nullptr; }

 private:
  friend struct ObjectAccess;
  std::shared_ptr<detail::Life> life_;
};

// A copyable weak reference to an engine object. Reads as null once the object
// is destroyed. T must derive from Object.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : RefBase(object) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : RefBase(other) {}

  T* get() const { return static_cast<T*>(Raw()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }

  // The same object as another type, or null when it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  void Reset() { *this = Ref(); }
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return static_cast<const Object*>(a.get()) == static_cast<const Object*>(b.get());
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
  return a.get() == nullptr;
}

// Visits the Ref members of a component (see Component::VisitRefs).
class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  template <class T>
  void operator()(Ref<T>& ref) {
    Visit(ref);
  }
  template <class T>
  void operator()(std::vector<Ref<T>>& refs) {
    for (auto& ref : refs) Visit(ref);
  }
  template <class... R>
    requires(sizeof...(R) > 1)
  void operator()(R&... refs) {
    ((*this)(refs), ...);
  }

 protected:
  virtual void Visit(RefBase& ref) = 0;
};

}  // namespace engine
