/*
 * Keeps a graphic's mesh and draw materials current for its canvas and tests points against its
 * rect. UpdateGeometry compares the rect and canvas scale with the last build and, on a difference
 * or a dirty mark, has the subclass refill the mesh through OnPopulateMesh. PrepareMaterials
 * writes texture, shader, queue and colour into materials the graphic owns. Tint and group alpha
 * enter there, so changing them needs no rebuild.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"

namespace engine {

// The mesh, build state and draw materials keep their defaults, so a copy starts dirty and builds
// its own; the material is shared.
Graphic::Graphic(const Graphic& other)
    : ComponentKindOf(other),
      color_(other.color_),
      tint_(other.tint_),
      raycastTarget_(other.raycastTarget_),
      material_(other.material_) {}

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

Rect Graphic::GetPixelAdjustedRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  const Rect r = rt->rect();
  Canvas* c = canvas();
  Canvas* root = c ? c->rootCanvas() : nullptr;
  if (!root || !root->pixelPerfect() || root->renderMode() == RenderMode::WorldSpace) return r;
  const RenderCamera camera = CanvasViewCamera(*root);
  const Matrix4x4 toWorld = rt->localToWorldMatrix();
  const Vector3 a = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}));
  const Vector3 b = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}));
  Vector2 lo, hi;
  if (!ScreenPointToLocalPointInRectangle(rt, {std::round(a.x), std::round(a.y)}, lo) ||
      !ScreenPointToLocalPointInRectangle(rt, {std::round(b.x), std::round(b.y)}, hi))
    return r;
  // A mirrored or rotated transform can swap the corners, so min and fabs keep the size from going
  // negative.
  return Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y));
}

bool Graphic::UpdateGeometry(float canvasScale, float referencePixelsPerUnit) {
  RectTransform* rt = rectTransform();
  const Rect rect = rt ? GetPixelAdjustedRect() : Rect();
  if (!dirty_ && rect == lastRect_ && canvasScale == lastScale_) return false;
  // Cleared before the mesh is filled, so a SetVerticesDirty raised inside OnPopulateMesh survives
  // to the next call.
  dirty_ = false;
  lastRect_ = rect;
  lastScale_ = canvasScale;
  mesh_.Clear();
  mesh_.SetSubMeshCount(1);
  OnPopulateMesh(mesh_, rect, canvasScale, referencePixelsPerUnit);
  ++builds_;
  return true;
}

int Graphic::PrepareMaterials(float groupAlpha) {
  const int n = textureCount();
  // The list grows but never shrinks; just the entries below the returned n are brought up to
  // date.
  if (static_cast<int>(drawMaterials_.size()) < n) drawMaterials_.resize(static_cast<size_t>(n));
  Color c = material_ ? material_->color() : Color::white();
  c = c * tint_;
  c.a *= groupAlpha;
  for (int i = 0; i < n; ++i) {
    Material& m = drawMaterials_[static_cast<size_t>(i)];
    if (material_ && m.shaderName() != material_->shaderName()) m.SetShaderName(material_->shaderName());
    if (material_) m.SetRenderQueue(material_->renderQueue());
    if (m.mainTexture() != textureAt(i)) m.SetMainTexture(textureAt(i));
    m.SetColor(c);
  }
  return n;
}

bool Graphic::ContainsScreenPoint(Vector2 screenPoint, const RenderCamera& camera) const {
  return ContainsWorldRay(camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera.nearClipPlane}),
                          camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera.farClipPlane}));
}

bool Graphic::ContainsWorldRay(Vector3 nearPoint, Vector3 farPoint) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  const Matrix4x4 worldToLocal = rt->worldToLocalMatrix();
  const Vector3 a = worldToLocal.MultiplyPoint3x4(nearPoint);
  const Vector3 b = worldToLocal.MultiplyPoint3x4(farPoint);
  Vector2 p{a.x, a.y};
  if (std::fabs(a.z - b.z) > 1e-12f) {
    // The share of the way from near to far at which the ray crosses local z = 0: a.z = -2 and b.z
    // = 6 give 0.25. A ray parallel to that plane keeps the near point's x and y.
    float t = a.z / (a.z - b.z);
    p = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  const Rect r = rt->rect();
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

}  // namespace engine
