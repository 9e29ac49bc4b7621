#pragma once
// The node of a game object in the object tree: parent, ordered children, and
// the local position, rotation and scale relative to the parent.

#include <string_view>
#include <vector>

#include "engine/core/change_count.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform : public ComponentOf<Transform> {
 public:
  Transform();
  // Copies the local values only; the copy has no parent and no children.
  Transform(const Transform& other);
  ~Transform() override;

  Transform* parent() const { return parent_; }
  // Moves this node under `parent` (null: a root of its scene), as the last
  // child. With worldPositionStays the world position, rotation and scale are
  // kept; otherwise the local values are. A node cannot go under itself or a
  // descendant (ignored).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped into range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // The descendant at a relative path of child names ("a/b/c"), inactive ones
  // included; null when missing. An empty path is this node.
  Transform* Find(std::string_view path) const;

  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 position) { ChangeCount::Assign(localPosition_, position); }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation) { ChangeCount::Assign(localRotation_, rotation); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale) { ChangeCount::Assign(localScale_, scale); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  void SetPosition(Vector3 position);
  Quaternion rotation() const;
  void SetRotation(Quaternion rotation);
  // The world scale as a vector (exact without rotated, non-uniform parents).
  Vector3 lossyScale() const;

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
  Vector3 InverseTransformPoint(Vector3 point) const { return worldToLocalMatrix().MultiplyPoint3x4(point); }

 protected:
  Vector3 localPosition_;

 private:
  friend struct ObjectAccess;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
