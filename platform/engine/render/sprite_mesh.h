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

}  // namespace engine
