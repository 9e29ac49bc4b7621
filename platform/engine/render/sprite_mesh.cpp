/*
 * Appends sprite geometry to a mesh, flat at z = 0. Plain, stretched and 9-sliced sprites and the
 * straight fills end in AppendQuad, while radial fills build their own triangle fan. Vertices, uvs
 * and colours grow in step, one of each per corner, and indices count on from the vertices already
 * there, so several calls can fill one mesh.
 */
#include "engine/render/sprite_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AppendQuad(Mesh& mesh, const Rect& rect, const Rect& uv, Color32 color, int subMesh) {
  auto& v = mesh.MutableVertices();
  auto& t = mesh.MutableUVs();
  auto& c = mesh.MutableColors32();
  auto& tri = mesh.MutableTriangles(subMesh);
  // Taken before the pushes: with 4 vertices already present, the new triangles are 4, 5, 6 and 6,
  // 7, 4.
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
  // Borders of 2 + 2 in a width of 2 give k = 0.5, so each becomes 1 and the middle column has no
  // width. The sum is also checked against 0 because it is the divisor.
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
  // The uv cuts use the unscaled border, so a shrunken or enlarged border still shows all of its
  // pixels. A 10 pixel wide rect over u 0.5..1 with borders of 2 is cut at 0.5, 0.6, 0.9 and 1.
  const float us[4] = {uv.xMin(), uv.xMin() + b.x * uw, uv.xMax() - b.z * uw, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + b.y * vh, uv.yMax() - b.w * vh, uv.yMax()};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      AppendQuad(mesh, Rect::MinMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                 Rect::MinMaxRect(us[col], vs[row], us[col + 1], vs[row + 1]), color, subMesh);
    }
}

namespace {

// The point where a ray from c (inside rect or on its edge) leaves rect.
Vector2 Exit(const Rect& rect, Vector2 c, float angle) {
  const float dx = std::cos(angle), dy = std::sin(angle);
  // Stands for "no edge found yet"; the nearest edge ahead of c replaces it.
  float t = 1e30f;
  auto consider = [&](float v) {
    // Distances near zero or negative are dropped: they belong to the edge c itself lies on, or to
    // edges behind the ray. A pivot on a corner or an edge needs this to reach the far side.
    if (v > 1e-4f && v < t) t = v;
  };
  // The cosine of 90 degrees is not exactly 0 in floating point, so nearly parallel edges are left
  // out rather than divided by a tiny number.
  if (std::fabs(dx) > 1e-6f) {
    consider((rect.xMax() - c.x) / dx);
    consider((rect.xMin() - c.x) / dx);
  }
  if (std::fabs(dy) > 1e-6f) {
    consider((rect.yMax() - c.y) / dy);
    consider((rect.yMin() - c.y) / dy);
  }
  // The ray points straight out of rect, so the exit is c itself.
  if (t > 1e29f) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void AppendFilledSprite(Mesh& mesh, const Sprite& sprite, const Rect& rect, Color32 color, const FillSettings& fill,
                        int subMesh) {
  const float amount = Mathf::Clamp01(fill.amount);
  if (amount <= 0 || rect.width <= 0 || rect.height <= 0) return;
  const Rect uv = sprite.uvRect();
  // Wraps any origin into 0..3, negative ones too: 5 becomes 1 and -1 becomes 3.
  const int origin = ((fill.origin % 4) + 4) % 4;
  if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
    // Position and uv are cut by the same share, so the image is cropped, not squeezed. A width of
    // 20 at amount 0.3 leaves 6 units, placed at the right edge for origin 1 and at the left for
    // the others.
    Rect r = rect, u = uv;
    if (fill.method == FillMethod::Horizontal) {
      r.width *= amount;
      u.width *= amount;
      if (origin == 1) {
        r.x = rect.xMax() - r.width;
        u.x = uv.xMax() - u.width;
      }
    } else {
      r.height *= amount;
      u.height *= amount;
      if (origin == 1) {
        r.y = rect.yMax() - r.height;
        u.y = uv.yMax() - u.height;
      }
    }
    AppendQuad(mesh, r, u, color, subMesh);
    return;
  }

  // Pivot and angle range (degrees, counter-clockwise from +x) of each radial fill.
  Vector2 c;
  float lo = 0, range = 360;
  const Vector2 corners[4] = {{rect.xMin(), rect.yMin()}, {rect.xMin(), rect.yMax()}, {rect.xMax(), rect.yMax()},
                              {rect.xMax(), rect.yMin()}};
  if (fill.method == FillMethod::Radial90) {
    static const float starts[4] = {0, -90, 180, 90};
    c = corners[origin];
    lo = starts[origin];
    range = 90;
  } else if (fill.method == FillMethod::Radial180) {
    const Vector2 mids[4] = {{rect.center().x, rect.yMin()}, {rect.xMin(), rect.center().y},
                             {rect.center().x, rect.yMax()}, {rect.xMax(), rect.center().y}};
    static const float starts[4] = {0, -90, 180, 90};
    c = mids[origin];
    lo = starts[origin];
    range = 180;
  } else {
    static const float dirs[4] = {270, 0, 90, 180};
    c = rect.center();
    lo = dirs[origin];
    range = 360;
  }
  // Clockwise fills start at the range's far end and turn back.
  float start = lo, sweep = amount * range;
  if (fill.clockwise) {
    // A full circle begins in the same direction either way round; the narrower ranges swap ends.
    // Radial90 from the bottom-left at amount 0.5 runs from 90 down to 45 degrees when clockwise,
    // and from 0 up to 45 otherwise.
    start = fill.method == FillMethod::Radial360 ? lo : lo + range;
    sweep = -sweep;
  }
  const float a0 = start * Mathf::Deg2Rad, a1 = (start + sweep) * Mathf::Deg2Rad;

  auto& v = mesh.MutableVertices();
  auto& t = mesh.MutableUVs();
  auto& col = mesh.MutableColors32();
  auto& tri = mesh.MutableTriangles(subMesh);
  auto add = [&](Vector2 p) {
    v.push_back({p.x, p.y, 0});
    // The uv follows the position inside rect; the early return above rules out a zero width or
    // height here.
    t.push_back({uv.x + (p.x - rect.x) / rect.width * uv.width, uv.y + (p.y - rect.y) / rect.height * uv.height});
    col.push_back(color);
    return static_cast<int32_t>(v.size() - 1);
  };
  const int32_t centre = add(c);
  int32_t prev = add(Exit(rect, c, a0));
  // Corners passed on the way, in the order the sweep meets them.
  float passed[4];
  int count = 0;
  for (const Vector2& k : corners) {
    Vector2 d = k - c;
    // The pivot of a Radial90 fill is itself a corner and has no direction from c.
    if (d.sqrMagnitude() < 1e-8f) continue;
    float a = std::atan2(d.y, d.x);
    float along = sweep >= 0 ? a - a0 : a0 - a;  // how far the sweep has turned to reach it
    const float full = 2 * Mathf::PI;
    // Brings the turn into 0..360 degrees: from 270 counter-clockwise to a corner at 45, -225
    // becomes 135.
    along = std::fmod(std::fmod(along, full) + full, full);
    // Corners at either end of the sweep are left out, since the first and last fan points already
    // land there and would give empty triangles.
    if (along > 1e-4f && along < std::fabs(sweep) * Mathf::Deg2Rad - 1e-4f) passed[count++] = along;
  }
  for (int i = 1; i < count; ++i)  // at most four: insertion order
    for (int j = i; j > 0 && passed[j - 1] > passed[j]; --j) std::swap(passed[j - 1], passed[j]);
  // Each passed corner gets a fan point of its own, because a straight line between the two ends
  // would cut it off. A full turn from the centre passes four corners and gives five triangles.
  for (int i = 0; i < count; ++i) {
    const float a = sweep >= 0 ? a0 + passed[i] : a0 - passed[i];
    const int32_t next = add(Exit(rect, c, a));
    tri.insert(tri.end(), {centre, prev, next});
    prev = next;
  }
  const int32_t last = add(Exit(rect, c, a1));
  tri.insert(tri.end(), {centre, prev, last});
}

}  // namespace engine
