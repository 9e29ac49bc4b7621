#pragma once
// The geometry of one widget: vertices, texture coordinates and colours in the
// widget's local space, and the vertices transformed into its panel's space.
// The lists keep their storage between fills.

#include "app/sprite_ui/core/kit_list.h"
#include "engine/core/math.h"

namespace gn {

class UIGeometry {
 public:
  KitList<engine::Vector3> verts{4};
  KitList<engine::Vector2> uvs{4};
  KitList<engine::Color32> cols{4};
  KitList<engine::Vector3> mRtpVerts{4};
  engine::Vector3 mRtpNormal;
  engine::Vector4 mRtpTan;

  bool hasVertices() const { return verts.size() > 0; }
  bool hasTransformed() const { return mRtpVerts.size() > 0 && mRtpVerts.size() == verts.size(); }

  // Empties the vertices, texture coordinates and colours together, keeping
  // their storage: fills append to all three, so a list left full would keep
  // the first fill's values in front and grow at every rebuild.
  // The transformed vertices go too: a fill that yields none must write none.
  void Clear() {
    verts.Clear();
    uvs.Clear();
    cols.Clear();
    mRtpVerts.Clear();
  }
  // Enlarges the vertex list only, keeping its items.
  void Reserve(int32_t capacity) { verts.Reserve(capacity); }
  // Enlarges every list, the transformed vertices too.
  void ReserveAll(int32_t capacity) {
    verts.Reserve(capacity);
    uvs.Reserve(capacity);
    cols.Reserve(capacity);
    mRtpVerts.Reserve(capacity);
  }
  void ApplyOffset(engine::Vector3 offset);
  void ApplyTransform(const engine::Matrix4x4& widgetToPanel, bool normals);
  // Appends the transformed vertices with their texture coordinates and colours
  // (and, when n is given, the shared normal and tangent).
  void WriteToBuffers(KitList<engine::Vector3>& v, KitList<engine::Vector2>& u, KitList<engine::Color32>& c,
                      KitList<engine::Vector3>* n, KitList<engine::Vector4>* t) const;
};

}  // namespace gn
