#pragma once
// The mesh of an object (MeshFilter) and its drawing (MeshRenderer): material i
// draws sub-mesh i; a material beyond the last sub-mesh draws it again. Items
// are sorted by sorting layer, sorting order, render queue, then distance.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public ComponentOf<MeshFilter> {
 public:
  // Copies of an object share its mesh.
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  // The mesh, made empty at the first use when there is none.
  Mesh& mesh();

 private:
  std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);
  ~MeshRenderer() override;

  const std::shared_ptr<Material>& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Enabled renderers on active objects, in the order they were enabled.
  static const std::vector<MeshRenderer*>& all();

  void OnEnable() override;
  void OnDisable() override;

  // The mesh the draw pass draws: the object's mesh filter's (none without one).
  virtual const Mesh* DrawnMesh() const;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
};

// Adds the object tree's cameras and mesh renderers to each frame's draw list
// (a collector of the render pipeline, installed once) and attaches the
// pipeline to the engine's render phase. The first enabled camera or renderer
// calls it.
void InstallSceneRenderCollector();

}  // namespace engine
