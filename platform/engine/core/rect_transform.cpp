/*
 * Derives a UI node's rect, corners and local position from its anchors, pivot, size delta and
 * anchored position. Nothing is cached: rect() asks the parent's rect on each call, up to the
 * first parent that is not a RectTransform.
 */
#include "engine/core/rect_transform.h"

namespace engine {

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
  // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, raising the offset
  // by 60 shrinks the size by 60 and shifts the pivot by 30.
  Vector2 offset = v - offsetMin();
  if (offset == Vector2()) return;
  ChangeCount::Note();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  if (offset == Vector2()) return;
  ChangeCount::Note();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
}

Rect RectTransform::ParentRect() const {
  if (auto* p = ComponentCast<RectTransform>(parent())) return p->rect();
  return {};
}

Rect RectTransform::rect() const {
  Rect parent = ParentRect();
  float width = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float height = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * width, -pivot_.y * height, width, height};
}

Vector2 RectTransform::AnchorReference() const {
  Rect parent = ParentRect();
  // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.5 give the
  // parent's middle.
  Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                 anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return parent.min() + Vector2::Scale(parent.size(), anchor);
}

Vector3 RectTransform::localPosition() const {
  Vector2 p = AnchorReference() + anchoredPosition_;
  return {p.x, p.y, localPosition_.z};
}

void RectTransform::SetLocalPosition(Vector3 position) {
  // Stores the inverse of localPosition(); x and y live in the anchored position, and z in the
  // base class field.
  ChangeCount::Assign(anchoredPosition_, Vector2(position.x, position.y) - AnchorReference());
  ChangeCount::Assign(localPosition_.z, position.z);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  GetLocalCorners(corners);
  Matrix4x4 m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

}  // namespace engine
