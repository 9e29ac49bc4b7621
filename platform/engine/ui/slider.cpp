/*
 * Converts pointer positions into a value between two limits and shows that value through the
 * anchors of a fill and a handle. A press or drag is mapped to a 0..1 share of the touch area,
 * scaled to the limits, then clamped and stored; the visuals are updated before the change event
 * goes out.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

// Returns a reference, so callers can write the chosen axis as well as read it.
float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void Slider::VisitRefs(RefVisitor& v) {
  Selectable::VisitRefs(v);
  v(fill_, handle_);
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetMinValue(float v) {
  min_ = v;
  // Fits the stored value to the new limit: raising the minimum to 5 with the value at 2 moves it
  // to 5 and sends the event.
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::Clamp(float v) const {
  // The limits may be given in either order, but std::clamp needs the lower one first.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::nearbyint(v) : v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged_.Invoke(v);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero below. Swapped limits work: from 10 to 0, a value of 4 gives
  // 0.6.
  if (min_ == max_) return 0;
  return Mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float v) { SetValue(min_ + (max_ - min_) * Mathf::Clamp01(v)); }

void Slider::UpdateVisuals() {
  const int axis = Axis();
  const float nv = normalizedValue();
  if (RectTransform* fill = fill_.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    Image* image = fill->gameObject()->GetComponent<Image>();
    // A filled image shows the share by its fill amount and keeps the full anchors. Otherwise the
    // anchors shrink: at 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (image && image->type() == ImageType::Filled) {
      image->SetFillAmount(nv);
    } else if (Reversed()) {
      Along(lo, axis) = 1 - nv;
    } else {
      Along(hi, axis) = nv;
    }
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handle_.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    Along(lo, axis) = Along(hi, axis) = Reversed() ? 1 - nv : nv;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

// Prefers the handle's parent, because the handle's anchors are fractions of that rect and so
// match the pointer's share of it.
RectTransform* Slider::TouchArea() const {
  if (RectTransform* h = handle_.get())
    if (auto* parent = ComponentCast<RectTransform>(h->parent())) return parent;
  if (RectTransform* f = fill_.get())
    if (auto* parent = ComponentCast<RectTransform>(f->parent())) return parent;
  return ComponentCast<RectTransform>(transform());
}

void Slider::SetFromPointer(Vector2 screenPoint) {
  RectTransform* area = TouchArea();
  Vector2 local;
  if (!area || !ScreenPointToLocalPointInRectangle(area, screenPoint, local)) return;
  const int axis = Axis();
  const Rect r = area->rect();
  const float length = axis == 0 ? r.width : r.height;
  if (length <= 0) return;
  const float start = axis == 0 ? r.xMin() : r.yMin();
  // On an area from -100 to 100, a pointer at 50 gives 0.75; with a grab offset of 10 it gives
  // 0.7.
  float v = Mathf::Clamp01((Along(local, axis) - Along(grabOffset_, axis) - start) / length);
  if (Reversed()) v = 1 - v;
  SetNormalizedValue(v);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  // Clears the offset of an earlier press, which would otherwise shift a jump to the finger.
  grabOffset_ = {};
  // A press on the handle drags it from where it is held; elsewhere the value jumps to the finger.
  if (RectTransform* handle = handle_.get()) {
    Vector2 local;
    if (ScreenPointToLocalPointInRectangle(handle, data.position, local) && handle->rect().Contains(local)) {
      grabOffset_ = local - handle->rect().center();
      return;
    }
  }
  SetFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace engine
