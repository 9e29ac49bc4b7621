/*
 * Moves a content rect inside a viewport by drag, wheel, glide and scroll bar, and places the
 * bars' handles. Positions are compared in the viewport's local space: ContentBounds and
 * ViewBounds measure, and CalculateOffset tells how far the content must shift to leave no gap at
 * an edge. Pointer handlers move the content at once; LateUpdate then adds spring and glide,
 * measures the drag's speed, refreshes the bars and reports a move. Bars and view drive each
 * other: a bar's change event sets the normalized position, while the view writes back without
 * notifying, which keeps the two from calling each other in a loop.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a rubber edge gives for an overstretch.
float RubberDelta(float overStretch, float viewSize) {
  // The give grows ever more slowly and stays below the view's size: in a view of 100, an
  // overstretch of 100 gives 1 - 1 / 1.55 of it, about 35. An empty view would divide by zero.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target taking about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the time is zero. The velocity is read and written back, so
  // the caller has to carry it from frame to frame.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime, x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Both sides agree only when the result has passed the target: going from 0 to 10, a result of
  // 12 is cut to 10.
  if ((target - current > 0) == (out > target)) {  // overshot: stop there
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

// ---- Scrollbar ----

void Scrollbar::VisitRefs(RefVisitor& v) {
  Selectable::VisitRefs(v);
  v(handle_);
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateHandle();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
  direction_ = d;
  UpdateHandle();
}

void Scrollbar::SetSize(float s) {
  size_ = Mathf::Clamp01(s);
  UpdateHandle();
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

// The value and the handle are updated before listeners run, so they see the new state. The
// comparison comes after clamping: at 1, setting 1.5 raises no event.
void Scrollbar::Set(float v, bool notify) {
  v = Mathf::Clamp01(v);
  const bool changed = v != value_;
  value_ = v;
  UpdateHandle();
  if (changed && notify) onValueChanged_.Invoke(v);
}

void Scrollbar::UpdateHandle() {
  RectTransform* h = handle_.get();
  if (!h) return;
  // The handle is placed by anchors, as fractions of its parent. Value 0.25 with size 0.2 gives a
  // start of 0.2, so the handle spans 0.2 to 0.4, or 0.6 to 0.8 when reversed.
  float start = value_ * (1 - size_);
  if (Reversed()) start = 1 - size_ - start;
  Vector2 lo{0, 0}, hi{1, 1};
  Axis(lo, Vertical() ? 1 : 0) = start;
  Axis(hi, Vertical() ? 1 : 0) = start + size_;
  h->SetAnchorMin(lo);
  h->SetAnchorMax(hi);
  // With no size or offset of its own, the handle fills exactly the span between its anchors.
  h->SetSizeDelta({0, 0});
  h->SetAnchoredPosition({0, 0});
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData&) {}
// Same as a drag step, so the handle's centre jumps to the pointer at once; the place where it was
// gripped isn't kept.
void Scrollbar::OnBeginDrag(PointerEventData& data) { OnDrag(data); }

void Scrollbar::OnDrag(PointerEventData& data) {
  if (!IsInteractable()) return;
  auto* rt = ComponentCast<RectTransform>(transform());
  Vector2 local;
  if (!rt || !ScreenPointToLocalPointInRectangle(rt, data.position, local)) return;
  const int axis = Vertical() ? 1 : 0;
  const Rect r = rt->rect();
  const float length = axis == 0 ? r.width : r.height;
  const float start = axis == 0 ? r.xMin() : r.yMin();
  const float travel = length * (1 - size_);
  // A handle as long as the bar has nowhere to go, and the division below would be by zero.
  if (travel <= 0) return;
  // Puts the handle's centre under the pointer. On a bar 200 long with size 0.25, travel is 150,
  // and a pointer 100 from the start gives (100 - 25) / 150 = 0.5. Pointers past the ends are
  // clamped by SetValue.
  float v = (Axis(local, axis) - start - length * size_ / 2) / travel;
  if (Reversed()) v = 1 - v;
  SetValue(v);
}

// ---- ScrollRect ----

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return ComponentCast<RectTransform>(transform());
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
  hBar_ = bar;
  HookBars();
  UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
  vBar_ = bar;
  HookBars();
  UpdateScrollbars();
}

// Adds the listener once per bar. LateUpdate calls this every frame, so without the remembered bar
// the listeners would pile up. They hold a Ref and test it on each call instead of capturing the
// bare pointer.
void ScrollRect::HookBars() {
  Ref<ScrollRect> self(this);
  if (Scrollbar* h = hBar_.get(); h && h != hookedH_) {
    h->onValueChanged().AddListener([self](float v) {
      if (ScrollRect* s = self.get()) s->SetHorizontalNormalizedPosition(v);
    });
    hookedH_ = h;
  }
  if (Scrollbar* v = vBar_.get(); v && v != hookedV_) {
    v->onValueChanged().AddListener([self](float value) {
      if (ScrollRect* s = self.get()) s->SetVerticalNormalizedPosition(value);
    });
    hookedV_ = v;
  }
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = viewport();
  if (!v) return {};
  Rect r = v->rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  // Going through world space takes in the content's own scale and rotation, so the bounds are as
  // seen from the viewport.
  const Matrix4x4 toView = v->worldToLocalMatrix();
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (const Vector3& corner : corners) {
    Vector3 p = toView.MultiplyPoint3x4(corner);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// Gives the shift to add after the content has moved by delta. With the view at 0 to 100 and the
// content at -20 to 280, a delta of 50 leaves a gap of 30 at the low edge, so the result is -30.
// Axes that don't scroll get 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted || !content_) return offset;
  Bounds b = ContentBounds();
  const Bounds v = ViewBounds();
  b.min += delta;
  b.max += delta;
  const Vector2 pivot = content_->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal_ : vertical_)) continue;
    float lo = Axis(b.min, axis), hi = Axis(b.max, axis);
    const float extra = Axis(v.size(), axis) - (hi - lo);
    // Treats the content as if it were as long as the view. At 60 long in a view of 100 with pivot
    // 1, the missing 40 goes on the low side, so its high edges must meet; pivot 0.5 centres it.
    if (extra > 0) {  // a content smaller than the view stays at its pivot's side
      lo -= extra * Axis(pivot, axis);
      hi += extra * (1 - Axis(pivot, axis));
    }
    // The content is now at least as long as the view, so it can't leave a gap at both edges and
    // one correction is enough.
    if (lo > Axis(v.min, axis))
      Axis(offset, axis) = Axis(v.min, axis) - lo;
    else if (hi < Axis(v.max, axis))
      Axis(offset, axis) = Axis(v.max, axis) - hi;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 now = c->anchoredPosition();
  // A locked axis keeps its present place, whatever the caller worked out for it.
  if (!horizontal_) position.x = now.x;
  if (!vertical_) position.y = now.y;
  if (!(position == now)) c->SetAnchoredPosition(position);
}

// Stops a running glide before a new drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(viewport(), data.position, local)) return;
  // Both starting points are kept so that OnDrag can work from the whole distance since the start,
  // with no error adding up between events.
  pointerStart_ = local;
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(viewport(), data.position, local)) return;
  Vector2 position = contentStart_ + (local - pointerStart_);
  const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  // Brings the content back to the edge, which is final when clamped. When elastic, the lines
  // below let part of the overstretch through: 100 too far in a view of 100 ends about 35 past the
  // edge.
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    const Vector2 view = ViewBounds().size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
  }
  SetContentAnchoredPosition(position);
}

// The velocity is kept, and LateUpdate turns it into the glide.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content_) return;
  Vector2 delta = data.scrollDelta;
  // A positive turn lowers the content's y, which brings its upper part into view.
  delta.y = -delta.y;
  // A list along one axis takes the larger turn of either.
  if (vertical_ && !horizontal_) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  } else if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
  // An elastic content may go past the edge here; LateUpdate springs it back.
  if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

// Without this, a view switched off in mid-drag would come back still taking itself as dragged, or
// gliding on.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  HookBars();
  RectTransform* c = content_.get();
  if (!c) return;
  // Unscaled time keeps the list moving while the game's time scale is zero.
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0 && (!(offset == Vector2()) || !(velocity_ == Vector2()))) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType_ == MovementType::Elastic && Axis(offset, axis) != 0) {
        float& spring = Axis(springVelocity_, axis);
        // The spring takes over the glide's speed, so a content that runs past the edge slows down
        // and turns back without a jolt.
        spring = Axis(velocity_, axis);
        Axis(position, axis) = SmoothDamp(Axis(position, axis), Axis(position, axis) + Axis(offset, axis), spring,
                                          elasticity_, dt);
        if (std::fabs(spring) < 1) spring = 0;
        Axis(velocity_, axis) = spring;
      } else if (inertia_) {
        float& v = Axis(velocity_, axis);
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.1, a
        // speed of 1000 is 100 a second later. The cut-off below ends the glide, which would
        // otherwise only fade.
        v *= std::pow(decelerationRate_, dt);
        if (std::fabs(v) < 1) v = 0;
        Axis(position, axis) += v * dt;
      } else {
        Axis(velocity_, axis) = 0;
      }
    }
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  const Vector2 now = c->anchoredPosition();
  // Blends a fifth of the latest speed in at a dt of 0.02, so one jerky frame doesn't decide the
  // throw. This must come before prevPosition_ is overwritten below.
  if (dragging_ && inertia_ && dt > 0 && hasPrev_) velocity_ = Vector2::Lerp(velocity_, (now - prevPosition_) / dt, dt * 10);
  // The bars follow the content every late update: its size as well as its place.
  UpdateScrollbars();
  if (!hasPrev_ || !(now == prevPosition_)) {
    // The first update only records the place and raises no event. A listener that moves the
    // content is reported in the next update, since the place taken before the call is what gets
    // stored.
    if (hasPrev_) onValueChanged_.Invoke(normalizedPosition());
    prevPosition_ = now;
    hasPrev_ = true;
  }
}

float ScrollRect::Normalized(int axis) const {
  const Bounds b = ContentBounds(), v = ViewBounds();
  const float hidden = Axis(b.size(), axis) - Axis(v.size(), axis);
  // With nothing hidden the ratio has no meaning, so this tells only whether the content starts
  // below the view's low edge (1) or not (0).
  if (hidden <= 0) return Axis(v.min, axis) > Axis(b.min, axis) + 0.001f ? 1.0f : 0.0f;
  // 0 when the low edges meet, 1 when the high edges do. View 0 to 100 and content -50 to 250 hide
  // 200, giving 50 / 200 = 0.25.
  return (Axis(v.min, axis) - Axis(b.min, axis)) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* c = content_.get();
  if (!c) return;
  const Bounds b = ContentBounds(), v = ViewBounds();
  const float hidden = Axis(b.size(), axis) - Axis(v.size(), axis);
  // The inverse of Normalized: 0.25 of 200 hidden puts the content's low edge at -50. For a
  // shorter content hidden is negative, so 1 still aligns the high edges.
  const float wantedMin = Axis(v.min, axis) - Mathf::Clamp01(value) * hidden;
  Vector2 position = c->anchoredPosition();
  Axis(position, axis) += wantedMin - Axis(b.min, axis);
  // Set directly: a position asked for by code is honoured on a disabled axis too.
  if (!(position == c->anchoredPosition())) {
    const bool h = horizontal_, vv = vertical_;
    // Opens both axes for this one call and restores them right after. The other axis doesn't
    // move, because its part of position is unchanged.
    horizontal_ = vertical_ = true;
    SetContentAnchoredPosition(position);
    horizontal_ = h;
    vertical_ = vv;
  }
  UpdateScrollbars();
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalized(0, p.x);
  SetNormalized(1, p.y);
}

void ScrollRect::UpdateScrollbars() {
  const Bounds b = ContentBounds(), v = ViewBounds();
  if (Scrollbar* h = hBar_.get()) {
    // The handle shows the visible share: a view of 100 over a content of 400 gives 0.25. An empty
    // content gets a full-length handle.
    h->SetSize(b.size().x > 0 ? Mathf::Clamp01(v.size().x / b.size().x) : 1);
    // Must not notify: the bar clamps its value, so during an elastic overstretch its listener
    // would pull the content straight back to the edge.
    h->SetValueWithoutNotify(Normalized(0));
  }
  if (Scrollbar* vb = vBar_.get()) {
    vb->SetSize(b.size().y > 0 ? Mathf::Clamp01(v.size().y / b.size().y) : 1);
    vb->SetValueWithoutNotify(Normalized(1));
  }
}

}  // namespace engine
