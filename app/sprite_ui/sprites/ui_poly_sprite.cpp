/*
 * Turns four freely placed corners and their texture points into the vertices and texture
 * coordinates of one quad. UpdateVertices fills pos by measuring the corners in units of the local
 * scale, UpdateUVs fills uvs, and OnFill copies both arrays out in the same corner order. The
 * arrays are caches that OnFill computes only while absent, so a later edit of the corner or
 * texture fields shows after a recompute; UpdatePoly does both at once.
 */
#include "app/sprite_ui/sprites/ui_poly_sprite.h"

#include "app/sprite_ui/core/krtx_math.h"
#include "engine/core/transform.h"

namespace gn {

using engine::Vector2;
using engine::Vector3;

Vector2 UIPolySprite::Local() {
  Vector3 p = cachedTransform()->localPosition();
  return {p.x, p.y};
}

void UIPolySprite::OnApplyTransform(const engine::Matrix4x4& worldToPanel, bool generateNormals) {
  UIWidget::OnApplyTransform(worldToPanel, generateNormals);
  UpdateVertices();
}

bool UIPolySprite::OnUpdate() {
  bool result = UISprite::OnUpdate();
  if (mChanged) {
    UpdateVertices();
    return true;
  }
  return result;
}

void UIPolySprite::OnFill(KitList<Vector3>& verts, KitList<Vector2>& outUVs, KitList<engine::Color32>& cols) {
  if (!hasPos_) UpdateVertices();
  if (!hasUVs_) UpdateUVs();
  const engine::Color32 c = mColor.ToColor32();
  for (int i = 0; i < 4; ++i) {
    verts.Add(pos[static_cast<size_t>(i)]);
    outUVs.Add(uvs[static_cast<size_t>(i)]);
    cols.Add(c);
  }
}

void UIPolySprite::UpdateUVs(bool force) {
  UISprite::UpdateUVs(force);
  if (mChanged) UpdateUVs();
}

void UIPolySprite::UpdateVertices() {
  engine::Transform* t = cachedTransform();
  const Vector3 s = t->localScale();
  const float hx = s.x / 2, hy = s.y / 2, z = t->localPosition().z;
  // A zero scale gives 0 here instead of an infinite or undefined quotient.
  auto part = [](float numerator, float scale) { return numerator == 0 || scale == 0 ? 0.0f : numerator / scale; };
  // Moves the origin from the centre to the top left: at scale 100 x 50 the corner (50, 25)
  // becomes (1, 0) and (-50, -25) becomes (0, -1).
  auto vertex = [&](Vector2 c) { return Vector3(part(c.x + hx, s.x), part(c.y - hy, s.y), z); };
  pos = {vertex(RT), vertex(RB), vertex(LB), vertex(LT)};
  hasPos_ = true;
}

void UIPolySprite::UpdateUVs() {
  // Without an atlas or a texture hasUVs_ keeps its value, so a first computation is tried again
  // at the next OnFill.
  if (!mAtlas) return;
  TexturePtr tex = mainTexture();
  if (!tex) return;
  const engine::Rect& f = OuterOffset;
  const engine::Rect& p = Padding;
  Vector2 points[4] = {
      RTUV + Vector2(f.xMax() + p.xMax(), f.yMax() + p.yMax()),
      RBUV + Vector2(f.xMax() + p.xMax(), f.yMin() + p.yMin()),
      LBUV + Vector2(f.xMin() + p.xMin(), f.yMin() + p.yMin()),
      LTUV + Vector2(f.xMin() + p.xMin(), f.yMax() + p.yMax()),
  };
  const bool pixels = mAtlas->coordinates() == UIAtlas::Coordinates::Pixels;
  for (int i = 0; i < 4; ++i)
    uvs[static_cast<size_t>(i)] =
        pixels ? KRTXMath::ConvertToTexCoords(points[i], tex->width(), tex->height()) : points[i];
  hasUVs_ = true;
}

void UIPolySprite::UpdatePoly() {
  UpdateVertices();
  UpdateUVs();
  MarkAsChanged();
}

void UIPolySprite::SetRect() {
  const Vector3 s = cachedTransform()->localScale();
  LT = {-s.x / 2, s.y / 2};
  LB = {-s.x / 2, -s.y / 2};
  RT = {s.x / 2, s.y / 2};
  RB = {s.x / 2, -s.y / 2};
  MarkAsChanged();
  SetUV();
}

void UIPolySprite::SetUV() {
  const engine::Rect& o = mOuter;
  LTUV = {o.xMin(), o.yMin()};
  LBUV = {o.xMin(), o.yMax()};
  RTUV = {o.xMax(), o.yMin()};
  RBUV = {o.xMax(), o.yMax()};
  MarkAsChanged();
}

}  // namespace gn
