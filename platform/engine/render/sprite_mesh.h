#pragma once
// Builders that append quads to a mesh: a plain quad, and a sprite drawn simple
// or 9-sliced. Rectangles are in the mesh's local x/y (y up); each quad adds
// four vertices and two triangles to the given sub-mesh, reusing the mesh's storage.

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace engine {

// Corners bottom-left, top-left, top-right, bottom-right; uv likewise.
void AppendQuad(Mesh& mesh, const Rect& rect, const Rect& uv, Color32 color, int subMesh = 0);

// The sprite's whole rect stretched over rect.
void AppendSprite(Mesh& mesh, const Sprite& sprite, const Rect& rect, Color32 color, int subMesh = 0);

// Nine quads: corners keep their size (border pixels × borderScale local units),
// edges stretch along one axis, the centre along both. When rect is smaller
// than the two borders of an axis, both borders shrink in proportion. Empty
// parts (zero-width borders) add no quad.
void AppendSlicedSprite(Mesh& mesh, const Sprite& sprite, const Rect& rect, Color32 color, float borderScale = 1.0f,
                        int subMesh = 0);

enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// Where a fill starts, by method:
//   Horizontal  0 left, 1 right            Vertical   0 bottom, 1 top
//   Radial90    0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the pivot corner)
//   Radial180   0 bottom, 1 left, 2 top, 3 right (the pivot edge's middle)
//   Radial360   0 bottom, 1 right, 2 top, 3 left (the starting direction from the centre)
struct FillSettings {
  FillMethod method = FillMethod::Radial360;
  int origin = 0;
  bool clockwise = true;
  float amount = 1.0f;  // 0..1
};

// The part of the sprite (stretched over rect) that the fill amount shows:
// a cut quad for the straight fills, a triangle fan around the pivot for the
// radial ones. Nothing for an amount of 0 or less.
void AppendFilledSprite(Mesh& mesh, const Sprite& sprite, const Rect& rect, Color32 color, const FillSettings& fill,
                        int subMesh = 0);

}  // namespace engine
