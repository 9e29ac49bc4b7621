#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/render_pipeline.h"

namespace engine {

namespace {
struct RendererState {
  std::vector<MeshRenderer*> enabled;
  RenderPipeline::CollectorId collector = 0;
};
RendererState& State() {
  static RendererState state;
  return state;
}
void Forget(MeshRenderer* r) {
  auto& list = State().enabled;
  list.erase(std::remove(list.begin(), list.end(), r), list.end());
}
}  // namespace

Mesh& MeshFilter::mesh() {
  if (!mesh_) mesh_ = std::make_shared<Mesh>();
  return *mesh_;
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf<MeshRenderer>(other),
      materials_(other.materials_),
      sortingLayerName_(other.sortingLayerName_),
      sortingOrder_(other.sortingOrder_) {}

MeshRenderer::~MeshRenderer() { Forget(this); }

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  static const std::shared_ptr<Material> none;
  return materials_.empty() ? none : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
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
  auto& list = State().enabled;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void MeshRenderer::OnDisable() { Forget(this); }

const std::vector<MeshRenderer*>& MeshRenderer::all() { return State().enabled; }

void InstallSceneRenderCollector() {
  RenderPipeline::AttachToEngine();
  auto& st = State();
  if (st.collector && RenderPipeline::HasCollector(st.collector)) return;
  st.collector = RenderPipeline::AddCollector(0, [](DrawList& list) {
    for (Camera* camera : Camera::allCameras()) camera->SetDrawListIndex(list.AddCamera(camera->Current()));
    for (MeshRenderer* r : State().enabled) {
      MeshFilter* filter = r->GetComponent<MeshFilter>();
      if (!filter || !filter->sharedMesh() || r->sharedMaterials().empty()) continue;
      DrawItem item;
      item.mesh = filter->sharedMesh().get();
      for (const auto& m : r->sharedMaterials()) item.AddMaterial(m.get());
      if (item.materialCount == 0) continue;
      item.localToWorld = r->transform()->localToWorldMatrix();
      item.sortingLayer = SortingLayers::ValueOf(r->sortingLayerName());
      item.sortingOrder = r->sortingOrder();
      item.layer = r->gameObject()->layer();
      list.Add(item);
    }
  });
}

}  // namespace engine
