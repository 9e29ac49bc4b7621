#pragma once
// The node of a UI object: a rectangle placed relative to its parent's rect by
// two anchors (normalised points of the parent's rect), a pivot (normalised
// point of its own rect), a size delta (its size beyond the anchors' span) and
// an anchored position (the pivot relative to the anchors' reference point).
// The local position follows from these and the parent's rect, so a change of
// the parent's size moves and resizes its children.
//
// Add one to an object with go->AddComponent<RectTransform>(): it replaces the
// object's plain Transform, keeping its place in the tree.

#include "engine/core/transform.h"

namespace engine {

class RectTransform : public ComponentOf<RectTransform, Transform> {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v) { ChangeCount::Assign(anchorMin_, v); }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v) { ChangeCount::Assign(anchorMax_, v); }
  Vector2 pivot() const { return pivot_; }
  // Moves the rect around the kept anchored position.
  void SetPivot(Vector2 v) { ChangeCount::Assign(pivot_, v); }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v) { ChangeCount::Assign(sizeDelta_, v); }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v) { ChangeCount::Assign(anchoredPosition_, v); }

  // The lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  // The rect in this node's own space, the pivot at the origin.
  Rect rect() const;
  // Corners of rect(): lower-left, upper-left, upper-right, lower-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;

  Vector3 localPosition() const override;
  void SetLocalPosition(Vector3 position) override;

 private:
  // The parent's rect, or an empty rect at the origin when the parent is not
  // a RectTransform.
  Rect ParentRect() const;
  Vector2 AnchorReference() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_;
};

}  // namespace engine
