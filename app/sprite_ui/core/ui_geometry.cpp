/*
 * Turns a widget's local vertices into panel-space vertices and appends them to a render set's
 * shared lists. A fill goes into the local lists first, ApplyTransform then derives the panel
 * copy, and WriteToBuffers writes that copy only while its count still matches the local one.
 */
#include "app/sprite_ui/core/ui_geometry.h"

#include <algorithm>
#include <span>

namespace gn {

using engine::Vector3;
using engine::Vector4;

void UIGeometry::ApplyOffset(Vector3 offset) {
  for (auto& v : verts.items()) v += offset;
}

void UIGeometry::ApplyTransform(const engine::Matrix4x4& widgetToPanel, bool normals) {
  // Cleared before the empty check, so a widget that lost its vertices does not keep an old panel
  // copy.
  mRtpVerts.Clear();
  if (verts.size() == 0) return;
  if (mRtpVerts.capacity() < verts.capacity()) mRtpVerts.Reserve(verts.capacity());
  const auto in = verts.items();
  mRtpVerts.SetSize(static_cast<int32_t>(in.size()));
  Vector3* out = mRtpVerts.items().data();
  for (size_t i = 0; i < in.size(); ++i) out[i] = widgetToPanel.MultiplyPoint3x4(in[i]);
  if (normals) {
    mRtpNormal = widgetToPanel.MultiplyVector({0, 0, -1}).normalized();
    Vector3 tan = widgetToPanel.MultiplyVector({1, 0, 0}).normalized();
    mRtpTan = Vector4(tan.x, tan.y, tan.z, -1);
  }
}

void UIGeometry::WriteToBuffers(KitList<Vector3>& v, KitList<engine::Vector2>& u, KitList<engine::Color32>& c,
                                KitList<Vector3>* n, KitList<Vector4>* t) const {
  if (!hasTransformed()) return;  // nothing filled, or not transformed since
  const int32_t count = mRtpVerts.size();
  // Appended in bulk: each list grows once, then the runs are copied.
  auto append = [count](auto& list, auto source, auto fill) {
    const int32_t at = list.size();
    list.SetSize(at + count);
    auto* out = list.items().data() + at;
    // A source shorter than the vertex count is padded: 8 vertices with 4 texture coordinates get
    // 4 zero ones. Normals and tangents pass an empty source, so the shared value fills the whole
    // run.
    const size_t copied = std::min(source.size(), static_cast<size_t>(count));
    std::copy_n(source.data(), copied, out);
    std::fill(out + copied, out + count, fill);
  };
  append(v, mRtpVerts.items(), Vector3());
  append(u, uvs.items(), engine::Vector2());
  append(c, cols.items(), engine::Color32());
  if (n) append(*n, std::span<const Vector3>(), mRtpNormal);
  if (t) append(*t, std::span<const Vector4>(), mRtpTan);
}

}  // namespace gn
