#pragma once
// Contacts between screen objects: box colliders (a rectangle of the object's
// local x/y, taken to the world's x/y as the bounds of its corners). Once per
// frame, after the late updates, every pair of enabled colliders on active
// objects is tested; a pair that starts touching sends OnTriggerEnter2D to the
// contact handlers on both objects, a pair that stops touching sends
// OnTriggerExit2D (also when one of them is switched off or destroyed).
// Handlers filter by the other object's tag themselves.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class BoxCollider2D : public ComponentOf<BoxCollider2D> {
 public:
  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D& other);
  ~BoxCollider2D() override;

  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { size_ = s; }
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 o) { offset_ = o; }
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool v) { isTrigger_ = v; }
  // The world bounds used for contacts.
  Rect WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 size_{1, 1};
  Vector2 offset_;
  bool isTrigger_ = true;
};

class ContactHandler2D {
 public:
  virtual ~ContactHandler2D() = default;
  virtual void OnTriggerEnter2D(BoxCollider2D& /*other*/) {}
  virtual void OnTriggerExit2D(BoxCollider2D& /*other*/) {}
};

class Physics2D {
 public:
  // One contact pass (the engine runs it each frame once a collider is enabled).
  static void Step();
  static void AttachToEngine();
  static int contactCount();
};

}  // namespace engine
