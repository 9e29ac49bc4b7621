#pragma once
// The one quad of a widget that shows a rectangle of a texture: the unit
// square (the widget's scale sizes it, its pivot offset places it) with the
// rectangle's corners as texture coordinates and one colour.

#include "app/sprite_ui/core/kit_list.h"
#include "engine/core/math.h"

namespace gn {

inline void FillUnitQuad(KitList<engine::Vector3>& verts, KitList<engine::Vector2>& uvs,
                         KitList<engine::Color32>& cols, const engine::Rect& uv, engine::Color32 color) {
  verts.Add({1, 0, 0});
  verts.Add({1, -1, 0});
  verts.Add({0, -1, 0});
  verts.Add({0, 0, 0});
  uvs.Add({uv.xMax(), uv.yMax()});
  uvs.Add({uv.xMax(), uv.yMin()});
  uvs.Add({uv.xMin(), uv.yMin()});
  uvs.Add({uv.xMin(), uv.yMax()});
  for (int i = 0; i < 4; ++i) cols.Add(color);
}

}  // namespace gn
