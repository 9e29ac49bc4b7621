#include "engine/render/sprite_mesh.h"

namespace engine {

void AppendQuad(Mesh& mesh, const Rect& rect, const Rect& uv, Color32 color, int subMesh) {
  auto& v = mesh.MutableVertices();
  auto& t = mesh.MutableUVs();
  auto& c = mesh.MutableColors32();
  auto& tri = mesh.MutableTriangles(subMesh);
  const int32_t base = static_cast<int32_t>(v.size());
  v.push_back({rect.xMin(), rect.yMin(), 0});
  v.push_back({rect.xMin(), rect.yMax(), 0});
  v.push_back({rect.xMax(), rect.yMax(), 0});
  v.push_back({rect.xMax(), rect.yMin(), 0});
  t.push_back({uv.xMin(), uv.yMin()});
  t.push_back({uv.xMin(), uv.yMax()});
  t.push_back({uv.xMax(), uv.yMax()});
  t.push_back({uv.xMax(), uv.yMin()});
  for (int i = 0; i < 4; ++i) c.push_back(color);
  const int32_t quad[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
  tri.insert(tri.end(), quad, quad + 6);
}

void AppendSprite(Mesh& mesh, const Sprite& sprite, const Rect& rect, Color32 color, int subMesh) {
  AppendQuad(mesh, rect, sprite.uvRect(), color, subMesh);
}

void AppendSlicedSprite(Mesh& mesh, const Sprite& sprite, const Rect& rect, Color32 color, float borderScale,
                        int subMesh) {
  const Vector4 b = sprite.border();  // left, bottom, right, top in pixels
  const Rect uv = sprite.uvRect();
  const Rect& px = sprite.rect();
  float left = b.x * borderScale, bottom = b.y * borderScale, right = b.z * borderScale, top = b.w * borderScale;
  if (left + right > rect.width && left + right > 0) {
    float k = rect.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > rect.height && bottom + top > 0) {
    float k = rect.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
  const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
  const float uw = px.width > 0 ? uv.width / px.width : 0, vh = px.height > 0 ? uv.height / px.height : 0;
  const float us[4] = {uv.xMin(), uv.xMin() + b.x * uw, uv.xMax() - b.z * uw, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + b.y * vh, uv.yMax() - b.w * vh, uv.yMax()};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      AppendQuad(mesh, Rect::MinMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                 Rect::MinMaxRect(us[col], vs[row], us[col + 1], vs[row + 1]), color, subMesh);
    }
}

}  // namespace engine
