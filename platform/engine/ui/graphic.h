#pragma once
// A graphic: something a canvas draws in its rect transform's rect (images,
// raw images, texts). It keeps its mesh in its own local space and rebuilds it
// only when it was marked dirty or its rect or canvas scale changed, so an
// unchanged screen costs no geometry work and no allocation.

#include <memory>
#include <vector>

#include "engine/core/change_count.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_camera.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public ComponentKindOf<Graphic> {
 public:
  Color color() const { return color_; }
  void SetColor(Color c);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { ChangeCount::Assign(raycastTarget_, v); }
  // A material for its shader (blend mode) and tint; the texture is the graphic's.
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { ChangeCount::Assign(material_, std::move(m)); }
  // A colour multiplied on top of color() without changing it (transitions).
  Color tint() const { return tint_; }
  void SetTint(Color c) { ChangeCount::Assign(tint_, c); }

  RectTransform* rectTransform() const;
  // The nearest canvas at or above the graphic.
  Canvas* canvas() const;

  // The geometry must be rebuilt before the next draw.
  void SetVerticesDirty() {
    dirty_ = true;
    ChangeCount::Note();
  }
  bool verticesDirty() const { return dirty_; }

  // The rect as drawn: on a pixel-perfect screen canvas the rect transform's
  // rect with its corners snapped to whole screen pixels, otherwise the rect.
  Rect GetPixelAdjustedRect() const;

  virtual float preferredWidth() const { return 0; }
  virtual float preferredHeight() const { return 0; }

  // Whether a screen point (pixels) seen through the camera falls in the rect.
  bool ContainsScreenPoint(Vector2 screenPoint, const RenderCamera& camera) const;
  // The same for the ray through the screen point, given by its world points
  // on the camera's near and far planes.
  bool ContainsWorldRay(Vector3 nearPoint, Vector3 farPoint) const;

  // ---- the canvas side ----
  // Brings the mesh up to date for the canvas scale; true when rebuilt.
  bool UpdateGeometry(float canvasScale, float referencePixelsPerUnit);
  const Mesh& mesh() const { return mesh_; }
  int geometryBuilds() const { return builds_; }
  // The materials of this frame's draw, one per sub-mesh, with the group
  // alpha and tint applied; they live in the graphic.
  int PrepareMaterials(float groupAlpha);
  const Material* drawMaterial(int i) const { return &drawMaterials_[static_cast<size_t>(i)]; }

 protected:
  Graphic() = default;
  Graphic(const Graphic& other);

  // Fills mesh (cleared) with the geometry for rect (the rect transform's rect,
  // pivot at the origin).
  virtual void OnPopulateMesh(Mesh& mesh, const Rect& rect, float canvasScale, float referencePixelsPerUnit) = 0;
  // Textures of the sub-meshes.
  virtual int textureCount() const { return 1; }
  virtual std::shared_ptr<Texture> textureAt(int /*index*/) const { return nullptr; }

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
  std::shared_ptr<Material> material_;
  Mesh mesh_;
  bool dirty_ = true;
  Rect lastRect_;
  float lastScale_ = 0;
  int builds_ = 0;
  std::vector<Material> drawMaterials_;
};

}  // namespace engine
