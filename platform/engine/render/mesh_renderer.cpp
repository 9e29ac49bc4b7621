/*
 * Enabled renderers register themselves in one shared set, and a collector run by the render
 * pipeline turns that set into draw items. Enabling a renderer installs the collector and joins
 * the set; disabling or destroying it leaves the set. Mesh, materials and sorting values are read
 * afresh at each collection, so changes need no notification.
 */
#include "engine/render/mesh_renderer.h"


#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/enabled_set.h"
#include "engine/render/layers.h"
#include "engine/render/render_pipeline.h"

namespace engine {

namespace {
struct RendererState {
  EnabledSet<MeshRenderer> enabled;
  RenderPipeline::CollectorId collector = 0;
};
RendererState& State() {
  static RendererState state;
  return state;
}
}  // namespace

Mesh& MeshFilter::mesh() {
  if (!mesh_) mesh_ = std::make_shared<Mesh>();
  return *mesh_;
}

// Membership of the enabled set is not copied; the copy joins through its own OnEnable.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf<MeshRenderer>(other),
      materials_(other.materials_),
      sortingLayerName_(other.sortingLayerName_),
      sortingOrder_(other.sortingOrder_) {}

// The set holds plain pointers, so a destroyed renderer must not stay in it.
MeshRenderer::~MeshRenderer() { State().enabled.Remove(this); }

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  // Static, so the returned reference outlives the call.
  static const std::shared_ptr<Material> none;
  return materials_.empty() ? none : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  // Only the first material is replaced; those for later sub-meshes stay.
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_.front() = std::move(material);
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
}

void MeshRenderer::OnEnable() {
  InstallSceneRenderCollector();
  State().enabled.Add(this);
}

void MeshRenderer::OnDisable() { State().enabled.Remove(this); }

const Mesh* MeshRenderer::DrawnMesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh().get() : nullptr;
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return State().enabled.items(); }

void InstallSceneRenderCollector() {
  RenderPipeline::AttachToEngine();
  RenderPipeline::EnsureCollector(State().collector, 0, [](DrawList& list) {
    // Cameras are added before the early return below, so each gets its index in this list even
    // when no items are wanted.
    for (Camera* camera : Camera::allCameras()) camera->SetDrawListIndex(list.AddCamera(camera->Current()));
    if (!list.wantsItems()) return;
    for (MeshRenderer* r : State().enabled.items()) {
      // Virtual, so a derived renderer can supply a mesh without a mesh filter.
      const Mesh* mesh = r->DrawnMesh();
      if (!mesh || r->sharedMaterials().empty()) continue;
      DrawItem item;
      item.mesh = mesh;
      for (const auto& m : r->sharedMaterials()) item.AddMaterial(m.get());
      // Checks what the item took in, not the size of the renderer's list, which was already found
      // not empty.
      if (item.materialCount == 0) continue;
      item.localToWorld = r->transform()->localToWorldMatrix();
      // Looked up by name at each collection, so a sorting layer added later takes effect; until
      // then its name sorts as "Default".
      item.sortingLayer = SortingLayers::ValueOf(r->sortingLayerName());
      item.sortingOrder = r->sortingOrder();
      item.layer = r->gameObject()->layer();
      list.Add(item);
    }
  });
}

}  // namespace engine
