#include "app/sprite_ui/core/ui_geometry.h"

namespace gn {

using engine::Vector3;
using engine::Vector4;

void UIGeometry::ApplyOffset(Vector3 offset) {
  for (auto& v : verts.items()) v += offset;
}

void UIGeometry::ApplyTransform(const engine::Matrix4x4& widgetToPanel, bool normals) {
  mRtpVerts.Clear();
  if (verts.size() == 0) return;
  if (mRtpVerts.capacity() < verts.capacity()) mRtpVerts.Reserve(verts.capacity());
  for (const auto& v : verts.items()) mRtpVerts.Add(widgetToPanel.MultiplyPoint3x4(v));
  if (normals) {
    mRtpNormal = widgetToPanel.MultiplyVector({0, 0, -1}).normalized();
    Vector3 tan = widgetToPanel.MultiplyVector({1, 0, 0}).normalized();
    mRtpTan = Vector4(tan.x, tan.y, tan.z, -1);
  }
}

void UIGeometry::WriteToBuffers(KitList<Vector3>& v, KitList<engine::Vector2>& u, KitList<engine::Color32>& c,
                                KitList<Vector3>* n, KitList<Vector4>* t) const {
  if (!hasTransformed()) return;  // nothing filled, or not transformed since
  for (int32_t i = 0; i < mRtpVerts.size(); ++i) {
    v.Add(mRtpVerts[i]);
    u.Add(i < uvs.size() ? uvs[i] : engine::Vector2());
    c.Add(i < cols.size() ? cols[i] : engine::Color32());
    if (n) n->Add(mRtpNormal);
    if (t) t->Add(mRtpTan);
  }
}

}  // namespace gn
