/*
 * Keeps the tree of transforms and converts between local and world space. Parent and child links
 * are changed together in SetParent, while objects without a parent are listed in their scene's
 * roots. World values are computed by walking up the parents on each call, so a change to a parent
 * shows at once in its descendants.
 */
#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/logger.h"

namespace engine {
namespace {

using A = ObjectAccess;

// A parent scale of 0 has no inverse; the local scale becomes 0 instead of infinity or NaN.
float SafeDivide(float a, float b) { return b != 0 ? a / b : 0.0f; }

}  // namespace

Transform::Transform() { A::IsTransform(*this) = true; }

// Parent and children are left out: a copy starts unlinked, or it would claim a place in the
// original's tree.
Transform::Transform(const Transform& other)
    : ComponentOf<Transform>(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent && !parent->IsAlive()) return;
  if (parent == parent_) return;
  // Catches the node itself too, since IsChildOf counts a node as its own child. A loop would make
  // the walks up the parents endless.
  if (parent && parent->IsChildOf(this)) {
    Logger::Log(LogType::Error, "A transform cannot be put under itself or one of its descendants.");
    return;
  }
  GameObject* object = gameObject();
  // Read before the links change, because these values depend on the old parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  ChangeCount::NoteStructure();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    A::RemoveRoot(object);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    auto* scene = A::SceneOf(*parent->gameObject());
    if (scene != A::SceneOf(*object)) A::MoveToScene(object, scene);
  } else {
    A::AddRoot(object);
  }
  if (worldPositionStays) {
    if (parent) {
      Vector3 parentScale = parent->lossyScale();
      localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                     SafeDivide(worldScale.z, parentScale.z)};
    } else {
      localScale_ = worldScale;
    }
    SetRotation(worldRotation);
    // Needs the new parent_ already in place, as the world position is converted through it.
    SetPosition(worldPosition);
  }
  // Comes last, once links and scene are settled, as the new parent may change whether the object
  // is active.
  A::Reconcile(object);
}

Transform* Transform::root() const {
  const Transform* node = this;
  while (node->parent_) node = node->parent_;
  return const_cast<Transform*>(node);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* node = this; node; node = node->parent_)
    if (node == ancestor) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto* scene = A::SceneOf(*gameObject());
    if (!scene) return 0;
    auto it = std::find(scene->roots.begin(), scene->roots.end(), gameObject());
    return it == scene->roots.end() ? 0 : static_cast<int>(it - scene->roots.begin());
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto move = [index](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Clamped to the last valid place: 99 in a list of 3 becomes 2, which still fits after the
    // erase as the end.
    const int at = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (it - list.begin() == at) return;
    list.erase(it);
    list.insert(list.begin() + at, item);
    ChangeCount::NoteStructure();
  };
  if (parent_) {
    move(parent_->children_, this);
  } else if (auto* scene = A::SceneOf(*gameObject())) {
    move(scene->roots, gameObject());
  }
}

// Relies on the clamp in SetSiblingIndex.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    size_t cut = path.find('/');
    std::string_view name = path.substr(0, cut);
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    // Skips leading, doubled and trailing slashes.
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : node->children_)
      if (child->IsAlive() && child->gameObject()->name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    node = next;
  }
  return const_cast<Transform*>(node);
}

Vector3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 position) {
  // Goes through the virtual setter, so a RectTransform stores the result as its anchored
  // position.
  SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(position) : position);
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion rotation) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * rotation : rotation);
}

Vector3 Transform::lossyScale() const {
  // Multiplies scales axis by axis and ignores rotations between the levels.
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  // Uses localPosition() rather than the field, since a RectTransform derives it from its parent's
  // rect.
  Matrix4x4 local = Matrix4x4::TRS(localPosition(), localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

}  // namespace engine
