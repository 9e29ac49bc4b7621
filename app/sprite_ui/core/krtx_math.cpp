/*
 * Geometry helpers for the kit's widgets. The first group converts between pixel rectangles, whose
 * y runs down from the top, and texture coordinates, whose y runs up from the bottom. The second
 * turns widgets into world corners and gathers these into a box in another object's space. The
 * last multiplies local scales up the parent chain to a panel or root.
 */
#include "app/sprite_ui/core/krtx_math.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/core/ui_root.h"

namespace gn {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

Rect KRTXMath::ConvertToTexCoords(Rect rect, int32_t width, int32_t height) {
  if (width == 0 || height == 0) return rect;
  float w = static_cast<float>(width), h = static_cast<float>(height);
  // The flip swaps the y edges: pixel rows 16 to 32 of a texture 64 high become 1 - 32/64 = 0.5 to
  // 1 - 16/64 = 0.75.
  return Rect::MinMaxRect(rect.xMin() / w, 1 - rect.yMax() / h, rect.xMax() / w, 1 - rect.yMin() / h);
}

Vector2 KRTXMath::ConvertToTexCoords(Vector2 p, int32_t width, int32_t height) {
  if (width == 0 || height == 0) return p;
  return {p.x / static_cast<float>(width), 1 - p.y / static_cast<float>(height)};
}

Rect KRTXMath::ConvertToPixels(Rect rect, int32_t width, int32_t height, bool round) {
  float w = static_cast<float>(width), h = static_cast<float>(height);
  float xMin = rect.xMin() * w, xMax = rect.xMax() * w;
  float yMin = (1 - rect.yMax()) * h, yMax = (1 - rect.yMin()) * h;
  if (round) {
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4.
    xMin = std::nearbyint(xMin);
    xMax = std::nearbyint(xMax);
    yMin = std::nearbyint(yMin);
    yMax = std::nearbyint(yMax);
  }
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Vector2 KRTXMath::ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea) {
  Vector2 offset;
  float contentX = maxArea.x - minArea.x, contentY = maxArea.y - minArea.y;
  float rectX = maxRect.x - minRect.x, rectY = maxRect.y - minRect.y;
  // A rectangle wider than the area may slide until one of its edges meets the area's. Rectangle
  // 10 to 160 in area 0 to 100: the excess of 50 widens the area to -50 to 150, and the offset is
  // -10.
  if (rectX > contentX) {
    float diff = rectX - contentX;
    minArea.x -= diff;
    maxArea.x += diff;
  }
  if (rectY > contentY) {
    float diff = rectY - contentY;
    minArea.y -= diff;
    maxArea.y += diff;
  }
  // The offset is what to add to the rectangle. The area is now at least as large as the
  // rectangle, so at most one of the two corrections applies on each axis.
  if (minRect.x < minArea.x) offset.x += minArea.x - minRect.x;
  if (maxRect.x > maxArea.x) offset.x -= maxRect.x - maxArea.x;
  if (minRect.y < minArea.y) offset.y += minArea.y - minRect.y;
  if (maxRect.y > maxArea.y) offset.y -= maxRect.y - maxArea.y;
  return offset;
}

// The order is bottom left, top left, bottom right, top right. The scaled pivot offset is the top
// left corner: with offset (-0.5, 0.5) and size (1, 1), y runs from -0.5 to 0.5.
void KRTXMath::WidgetWorldCorners(UIWidget* w, Vector3 out[4]) {
  Vector2 s = w->relativeSize();
  Vector2 o = Vector2::Scale(w->pivotOffset(), s);
  engine::Transform* t = w->cachedTransform();
  out[0] = t->TransformPoint({o.x, o.y - s.y, 0});
  out[1] = t->TransformPoint({o.x, o.y, 0});
  out[2] = t->TransformPoint({o.x + s.x, o.y - s.y, 0});
  out[3] = t->TransformPoint({o.x + s.x, o.y, 0});
}

engine::Bounds KRTXMath::CalculateRelativeWidgetBounds(engine::Transform* root, std::span<UIWidget* const> widgets,
                                                       int32_t start, int32_t count) {
  engine::Matrix4x4 toRoot = root->worldToLocalMatrix();
  bool any = false;
  Vector3 mn, mx;
  int32_t end = std::min(static_cast<int32_t>(widgets.size()), start + count);
  for (int32_t i = std::max(0, start); i < end; ++i) {
    UIWidget* w = widgets[static_cast<size_t>(i)];
    // Tests the object's own active flag only, so a widget below an inactive parent still counts.
    if (!w || !w->IsAlive() || !w->gameObject()->activeSelf()) continue;
    Vector3 corners[4];
    WidgetWorldCorners(w, corners);
    for (Vector3 c : corners) {
      Vector3 p = toRoot.MultiplyPoint3x4(c);
      if (!any) {
        // The first corner starts both limits; starting from zero would pull the root's origin
        // into the box.
        mn = mx = p;
        any = true;
      } else {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
      }
    }
  }
  if (!any) return engine::Bounds{};
  // Passes centre and half size: 2 to 6 gives 4 and 2.
  return engine::Bounds{(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

engine::Bounds KRTXMath::CalculateRelativeWidgetBounds(engine::Transform* root, engine::Transform* child) {
  std::vector<UIWidget*> widgets = child->gameObject()->GetComponentsInChildren<UIWidget>(true);
  return CalculateRelativeWidgetBounds(root, widgets, 0, static_cast<int32_t>(widgets.size()));
}

Vector3 KRTXExtension::LastWidgetScale(UIWidget* widget) {
  engine::Transform* t = widget->cachedTransform();
  Vector3 s = t->localScale();
  UIPanel* panel = widget->registeredPanel();
  if (!panel) return s;
  engine::Transform* stop = panel->transform();
  // The panel's own scale is left out.
  for (engine::Transform* p = t->parent(); p && p != stop; p = p->parent()) s = Vector3::Scale(s, p->localScale());
  return s;
}

Vector3 KRTXExtension::LastKRTXScale(engine::Transform* t) {
  const auto& roots = UIRoot::list();
  // The first root in the list is where the walk stops, so there must be one.
  if (roots.empty() || !roots[0]) throw std::logic_error("LastKRTXScale needs a UIRoot");
  engine::Transform* stop = roots[0]->transform();
  Vector3 s = t->localScale();
  for (engine::Transform* p = t->parent(); p && p != stop; p = p->parent()) s = Vector3::Scale(s, p->localScale());
  return s;
}

}  // namespace gn
