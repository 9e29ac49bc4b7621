/*
 * Moves a target with a touch and keeps it inside a rectangle. OnPress opens and closes a drag,
 * OnDrag turns the touch movement into world units, and SetWorldPosition clamps the result and
 * writes the transform. Rectangles are built around centres, so positions go from pivot to centre
 * for the arithmetic and back again before they are stored. Start reads the pivots and collects
 * the colliders, which SetIsEnabled later switches together with the component.
 */
#include "app/sprite_ui/controls/ui_drag_and_drop.h"

#include <algorithm>
#include <cmath>

#include "app/sprite_ui/core/krtx_position.h"
#include "app/sprite_ui/core/ui_camera.h"

namespace gn {
namespace {

using engine::Rect;
using engine::Vector2;

// The way from the pivot to the centre, as a fraction of the size with y pointing up. A top-left
// pivot at (0, 0) with size 0.2 has its centre at (0.1, -0.1).
Vector2 PivotOffset(UIWidget::Pivot p) {
  switch (p) {
    case UIWidget::Pivot::TopLeft: return {0.5f, -0.5f};
    case UIWidget::Pivot::Top: return {0, -0.5f};
    case UIWidget::Pivot::TopRight: return {-0.5f, -0.5f};
    case UIWidget::Pivot::Left: return {0.5f, 0};
    case UIWidget::Pivot::Center: return {0, 0};
    case UIWidget::Pivot::Right: return {-0.5f, 0};
    case UIWidget::Pivot::BottomLeft: return {0.5f, 0.5f};
    case UIWidget::Pivot::Bottom: return {0, 0.5f};
    case UIWidget::Pivot::BottomRight: return {-0.5f, 0.5f};
  }
  return {0, 0};
}

// The world scale itself serves as the size, so an object scaled to 0.2 counts as 0.2 wide.
Vector2 WorldSize(engine::Transform* t) {
  engine::Vector3 s = t->lossyScale();
  return {s.x, s.y};
}

}  // namespace

Vector2 UIDragAndDrop::PivotPosToCenterPos(Vector2 pos, Vector2 size, UIWidget::Pivot pivot) {
  Vector2 o = PivotOffset(pivot);
  return {pos.x + o.x * size.x, pos.y + o.y * size.y};
}

Vector2 UIDragAndDrop::CenterPosToPivotPos(Vector2 cenPos, Vector2 size, UIWidget::Pivot pivot) {
  Vector2 o = PivotOffset(pivot);
  return {cenPos.x - o.x * size.x, cenPos.y - o.y * size.y};
}

Rect UIDragAndDrop::MakeCenterRect(Vector2 pos, Vector2 size, UIWidget::Pivot pivot) {
  Vector2 c = PivotPosToCenterPos(pos, size, pivot);
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

Rect UIDragAndDrop::CalcTargetRect(Vector2 worldPos) { return MakeCenterRect(worldPos, WorldSize(target()), TargetPivot); }

Rect UIDragAndDrop::TargetRect() {
  engine::Vector3 p = target()->position();
  return CalcTargetRect({p.x, p.y});
}

Rect UIDragAndDrop::BoundsRect() {
  if (Bounds) {
    engine::Vector3 p = Bounds->position();
    return MakeCenterRect({p.x, p.y}, WorldSize(Bounds.get()), BoundsPivot);
  }
  // Without Bounds the area is 2 high and centred on the origin; an aspect ratio of 1.5 makes x
  // run from -1.5 to 1.5.
  float ar = KRTXPosition::state().AspectRatio;
  return {-ar, -1, 2 * ar, 2};
}

void UIDragAndDrop::SetWorldPosition(Vector2 worldPos) {
  Rect r = CalcTargetRect(worldPos);
  Rect b = BoundsRect();
  Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  // With bounds from -1 to 1 and a target 0.2 wide, a request for x = 5 gives a right edge of 5.1,
  // so the centre is put at 1 - 0.1 = 0.9.
  if (UseX) {
    if (b.xMin() > r.xMin()) c.x = b.xMin() + r.width * 0.5f;
    else if (b.xMax() < r.xMax()) c.x = b.xMax() - r.width * 0.5f;
  }
  if (UseY) {
    if (b.yMin() > r.yMin()) c.y = b.yMin() + r.height * 0.5f;
    else if (b.yMax() < r.yMax()) c.y = b.yMax() - r.height * 0.5f;
  }
  engine::Transform* t = target();
  Vector2 p = CenterPosToPivotPos(c, WorldSize(t), TargetPivot);
  // An axis that is switched off keeps its present coordinate, and z is kept as well.
  engine::Vector3 now = t->position();
  t->SetPosition({UseX ? p.x : now.x, UseY ? p.y : now.y, now.z});
}

void UIDragAndDrop::SetPosition(Vector2 pos) {
  SetWorldPosition(KRTXPosition::ConvertKRTXLocalPosToWorldPos(KRTXPosition::GamePosToKRTXLocalPos(pos)));
}

Vector2 UIDragAndDrop::NormalizedPos() {
  Rect r = TargetRect();
  Rect b = BoundsRect();
  // The range is the free room, not the full width: at centre 0.9 in the bounds above, (0.8 + 1) /
  // (2 - 0.2) = 1.
  return {UseX ? (r.xMin() - b.xMin()) / (b.width - r.width) : 0,
          UseY ? (r.yMin() - b.yMin()) / (b.height - r.height) : 0};
}

void UIDragAndDrop::SetNormalizedPos(Vector2 v) {
  v.x = std::clamp(v.x, 0.0f, 1.0f);
  v.y = std::clamp(v.y, 0.0f, 1.0f);
  engine::Transform* t = target();
  Vector2 s = WorldSize(t);
  Rect b = BoundsRect();
  // Inverse of NormalizedPos: 0.5 gives -1 + 0.1 + 0.5 * 1.8 = 0, the middle.
  Vector2 c{UseX ? b.xMin() + s.x * 0.5f + v.x * (b.width - s.x) : 0,
            UseY ? b.yMin() + s.y * 0.5f + v.y * (b.height - s.y) : 0};
  Vector2 p = CenterPosToPivotPos(c, s, TargetPivot);
  engine::Vector3 now = t->position();
  t->SetPosition({UseX ? p.x : now.x, UseY ? p.y : now.y, now.z});
}

void UIDragAndDrop::SetIsEnabled(bool v) {
  SetEnabled(v);
  for (auto& c : TargetColliders)
    if (c) c->SetEnabled(v);
}

Vector2 UIDragAndDrop::VectorRotation2D(Vector2 v, float theta) {
  float c = std::cos(theta), s = std::sin(theta);
  return {v.x * c + v.y * s, v.y * c - v.x * s};
}

Vector2 UIDragAndDrop::VectorRotation2D(Vector2 v, float cosT, float sinT) {
  return {v.x * cosT - v.y * sinT, v.x * sinT + v.y * cosT};
}

void UIDragAndDrop::Start() {
  if (auto* w = gameObject()->GetComponent<UIWidget>()) TargetPivot = w->pivot();
  engine::Transform* t = target();
  TargetColliders.clear();
  for (KitCollider* c : t->gameObject()->GetComponentsInChildren<KitCollider>(false)) TargetColliders.emplace_back(c);
  if (Bounds)
    if (auto* w = Bounds->gameObject()->GetComponent<UIWidget>()) BoundsPivot = w->pivot();
  engine::Vector3 p = t->position();
  // Pulls a target that starts outside back in; the pivots must be known by now, or its edges
  // would be computed wrongly.
  SetWorldPosition({p.x, p.y});
}

void UIDragAndDrop::OnPress(bool pressed) {
  if (!pressed) {
    if (DragId == UICamera::currentTouchID()) DragId = kNoDrag;
    // A release without an accepted press sends no drop. One that follows a press does, even if
    // the component was disabled meanwhile.
    if (IsPressed) {
      IsPressed = false;
      IsDragStart = false;
      if (OnEventDrop) OnEventDrop(this);
    }
    return;
  }
  if (IsPressed || !isActiveAndEnabled()) return;
  IsPressed = true;
  if (DragHoldDistance > 0) {
    IsDragHold = true;
    if (UICamera::MouseOrTouch* touch = UICamera::currentTouch())
      CurrrntTouchPos = KRTXPosition::GamePosToKRTXLocalPos(touch->pos);
  }
  IsDragStart = true;
  if (OnEventDragStart) OnEventDragStart(this);
}

void UIDragAndDrop::OnDrag(Vector2 delta) {
  if (!isActiveAndEnabled()) return;
  UICamera::MouseOrTouch* touch = UICamera::currentTouch();
  if (DragId == kNoDrag) DragId = UICamera::currentTouchID();
  if (touch) touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
  if (IsDragHold) {
    if (!touch) return;
    // The hold is measured from the press point, not from the sum of deltas, which is why a touch
    // is required here.
    Vector2 d = KRTXPosition::GamePosToKRTXLocalPos(touch->pos) - CurrrntTouchPos;
    float len = d.magnitude();
    if (len < DragHoldDistance) return;
    IsDragHold = false;
    // Takes off the hold distance so the target doesn't jump: a move of 16 with a hold of 10
    // leaves 6.
    delta = d - d * (DragHoldDistance / len);
  }
  engine::Vector3 p = target()->position();
  Vector2 w = KRTXPosition::ConvertKRTXLocalPosToWorldPos(delta);
  // Works from the clamped position, so movement past an edge is forgotten and dragging back moves
  // the target at once.
  SetWorldPosition({p.x + w.x, p.y + w.y});
  if (OnEventDragging) OnEventDragging(this);
}

void UIDragAndDrop::OnUIMessage(std::string_view name, const UIMessageArg& arg) {
  if (name == "OnPress") OnPress(arg.boolValue);
  else if (name == "OnDrag") OnDrag(arg.vector);
}

void UIDragAndDrop::VisitRefs(engine::RefVisitor& v) {
  v(Target);
  v(Bounds);
  for (auto& c : TargetColliders) v(c);
}

void UIDragAndDropContents::Start() {
  if (!DragAndDropObject) DragAndDropObject = gameObject()->GetComponentInParent<UIDragAndDrop>();
}

void UIDragAndDropContents::OnUIMessage(std::string_view name, const UIMessageArg& arg) {
  if (!isActiveAndEnabled() || !DragAndDropObject) return;
  DragAndDropObject->OnUIMessage(name, arg);
}

}  // namespace gn
