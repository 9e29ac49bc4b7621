#pragma once
// The scroll area: moves a content rect inside a viewport by dragging, with
// inertia after the drag (the velocity decays by the deceleration rate per
// second) and an elastic or clamped edge; scroll bars show and set the
// position. Normalised positions run 0..1: 0 is the left (bottom) end.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A bar whose handle shows a value 0..1 and a size 0..1; dragging the handle
// sets the value.
class Scrollbar : public ComponentOf<Scrollbar, Selectable>,
                  public BeginDragHandler,
                  public DragHandler,
                  public InitializePotentialDragHandler {
 public:
  RectTransform* handleRect() const { return handle_.get(); }
  void SetHandleRect(RectTransform* handle);
  ScrollbarDirection direction() const { return direction_; }
  void SetDirection(ScrollbarDirection d);
  float value() const { return value_; }
  void SetValue(float v);  // with the change event
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);
  UIEvent<float>& onValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void VisitRefs(RefVisitor& v) override;

 private:
  void Set(float v, bool notify);
  void UpdateHandle();
  bool Vertical() const {
    return direction_ == ScrollbarDirection::BottomToTop || direction_ == ScrollbarDirection::TopToBottom;
  }
  bool Reversed() const {
    return direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom;
  }
  Ref<RectTransform> handle_;
  ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
  float value_ = 0;
  float size_ = 0.2f;
  Vector2 grabOffset_;
  UIEvent<float> onValueChanged_;
};

enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public ComponentOf<ScrollRect>,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  // The visible area; the scroll area's own rect when none is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType m) { movementType_ = m; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  // The share of velocity left after one second (0.135 by default).
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float r) { decelerationRate_ = r; }
  // Content units one wheel turn moves the content (1 by default).
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }
  Scrollbar* horizontalScrollbar() const { return hBar_.get(); }
  void SetHorizontalScrollbar(Scrollbar* bar);
  Scrollbar* verticalScrollbar() const { return vBar_.get(); }
  void SetVerticalScrollbar(Scrollbar* bar);

  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);

  // The normalised position after each change.
  UIEvent<Vector2>& onValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  // A wheel turn away from the user shows what lies above (or, on a list
  // that only scrolls sideways, to the right); a clamped edge holds.
  void OnScroll(PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;
  void VisitRefs(RefVisitor& v) override { v(content_, viewport_, hBar_, vBar_); }

 protected:
  // Every move of the content goes through here (subclasses clamp or watch it).
  virtual void SetContentAnchoredPosition(Vector2 position);

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content (moved by delta) must move back to fill the view.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetNormalized(int axis, float value);
  float Normalized(int axis) const;
  void UpdateScrollbars();
  // Listens to the bars' changes once per bar (again in a copy, whose bars are its own).
  void HookBars();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1.0f;
  Ref<Scrollbar> hBar_;
  Ref<Scrollbar> vBar_;
  const Scrollbar* hookedH_ = nullptr;
  const Scrollbar* hookedV_ = nullptr;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
  Vector2 springVelocity_;
  UIEvent<Vector2> onValueChanged_;
};

}  // namespace engine
