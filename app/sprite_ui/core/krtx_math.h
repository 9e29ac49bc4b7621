#pragma once
// Coordinate and rectangle helpers of the sprite kit: atlas pixels and
// texture coordinates, constraining a rectangle into an area, widget bounds,
// vector component pickers and accumulated scales.

#include <cstdint>
#include <span>

#include "app/sprite_ui/core/ui_widget.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"

namespace gn {

class KRTXMath {
 public:
  // Atlas pixels (y downwards from the top) to texture coordinates (y upwards);
  // with a zero size the value comes back unchanged.
  static engine::Rect ConvertToTexCoords(engine::Rect rect, int32_t width, int32_t height);
  static engine::Vector2 ConvertToTexCoords(engine::Vector2 point, int32_t width, int32_t height);
  static engine::Rect ConvertToPixels(engine::Rect rect, int32_t width, int32_t height, bool round);
  // The offset that moves the rectangle (min, max) into the area (areaMin, areaMax).
  static engine::Vector2 ConstrainRect(engine::Vector2 minRect, engine::Vector2 maxRect, engine::Vector2 minArea,
                                       engine::Vector2 maxArea);
  // Bounds in root's local space of the corners of the widgets from start
  // (count of them) whose object is active itself; empty at the origin for none.
  static engine::Bounds CalculateRelativeWidgetBounds(engine::Transform* root, std::span<UIWidget* const> widgets,
                                                      int32_t start, int32_t count);
  static engine::Bounds CalculateRelativeWidgetBounds(engine::Transform* root, engine::Transform* child);
  // The four corners of a widget in world space.
  static void WidgetWorldCorners(UIWidget* w, engine::Vector3 out[4]);
};

namespace KRTXExtension2D {
inline engine::Vector2 xy(engine::Vector3 v) { return {v.x, v.y}; }
inline engine::Vector2 yx(engine::Vector3 v) { return {v.y, v.x}; }
inline engine::Vector2 xz(engine::Vector3 v) { return {v.x, v.z}; }
inline engine::Vector2 zx(engine::Vector3 v) { return {v.z, v.x}; }
inline engine::Vector2 yz(engine::Vector3 v) { return {v.y, v.z}; }
inline engine::Vector2 zy(engine::Vector3 v) { return {v.z, v.y}; }
inline engine::Vector2 xy(engine::Vector4 v) { return {v.x, v.y}; }
inline engine::Vector2 yx(engine::Vector4 v) { return {v.y, v.x}; }
inline engine::Vector2 xz(engine::Vector4 v) { return {v.x, v.z}; }
inline engine::Vector2 zx(engine::Vector4 v) { return {v.z, v.x}; }
inline engine::Vector2 xw(engine::Vector4 v) { return {v.x, v.w}; }
inline engine::Vector2 wx(engine::Vector4 v) { return {v.w, v.x}; }
inline engine::Vector2 yz(engine::Vector4 v) { return {v.y, v.z}; }
inline engine::Vector2 zy(engine::Vector4 v) { return {v.z, v.y}; }
inline engine::Vector2 yw(engine::Vector4 v) { return {v.y, v.w}; }
inline engine::Vector2 wy(engine::Vector4 v) { return {v.w, v.y}; }
inline engine::Vector2 zw(engine::Vector4 v) { return {v.z, v.w}; }
inline engine::Vector2 wz(engine::Vector4 v) { return {v.w, v.z}; }
}  // namespace KRTXExtension2D

class KRTXExtension {
 public:
  // The widget's local scale times its parents' up to (not including) its panel's transform.
  static engine::Vector3 LastWidgetScale(UIWidget* widget);
  // The same for any transform, up to the transform of the first root; a root must exist.
  static engine::Vector3 LastKRTXScale(engine::Transform* t);
};

}  // namespace gn
