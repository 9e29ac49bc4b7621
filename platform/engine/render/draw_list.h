#pragma once
// The frame's draw list: the cameras that draw and the items they may draw.
// The component side (mesh renderers, canvases, the sprite kit's draw calls)
// fills it once per frame; the render device draws it. Every camera draws the
// items on the layers of its culling mask. Items hold plain pointers to meshes
// and materials that their owners keep alive for the frame. Clearing keeps the
// storage, so a steady frame does not allocate.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_camera.h"

namespace engine {

struct DrawItem {
  static constexpr int kMaxMaterials = 4;

  const Mesh* mesh = nullptr;
  // Material i draws sub-mesh i; materials beyond the last sub-mesh draw the
  // last sub-mesh again (a depth pre-pass material followed by the visible one).
  std::array<const Material*, kMaxMaterials> materials{};
  int materialCount = 0;
  Matrix4x4 localToWorld;
  // Order of drawing: sorting layer, then sorting order, then the first
  // material's render queue, then farther before nearer, then the order added.
  int sortingLayer = 0;
  int sortingOrder = 0;
  int layer = 0;
  // The distance used for sorting instead of the item origin's distance from
  // the camera: items of one canvas share their canvas's distance and so keep
  // the order they were added in under any projection.
  bool hasSortDistance = false;
  float sortDistance = 0;
  // An item bound to one camera (its index in the list) is drawn by that
  // camera only, whatever the culling masks; -1 leaves it to the masks.
  int camera = -1;
  // A clip rectangle in the mesh's local x/y; the item is cut to its screen bounds.
  bool hasClipRect = false;
  Rect clipRect;

  void SetMaterial(const Material* m) {
    materials = {};
    materials[0] = m;
    materialCount = m ? 1 : 0;
  }
  void AddMaterial(const Material* m) {
    if (m && materialCount < kMaxMaterials) materials[static_cast<size_t>(materialCount++)] = m;
  }
};

class DrawList {
 public:
  void Clear() {
    cameras_.clear();
    items_.clear();
  }
  // Whether the list's items are wanted: a frame that nobody draws (headless
  // and not captured) collects the cameras and what the frame's state needs
  // (a canvas's layout and touch targets) but no items; Add then keeps none
  // and collectors skip the work that only feeds them.
  bool wantsItems() const { return wantsItems_; }
  void SetWantsItems(bool wants) { wantsItems_ = wants; }
  void Reserve(size_t cameras, size_t items) {
    cameras_.reserve(cameras);
    items_.reserve(items);
  }
  // The camera's index in the list.
  int AddCamera(const RenderCamera& camera) {
    cameras_.push_back(camera);
    return static_cast<int>(cameras_.size()) - 1;
  }
  void Add(const DrawItem& item) {
    if (wantsItems_) items_.push_back(item);
  }

  const std::vector<RenderCamera>& cameras() const { return cameras_; }
  std::vector<RenderCamera>& cameras() { return cameras_; }
  const std::vector<DrawItem>& items() const { return items_; }

 private:
  std::vector<RenderCamera> cameras_;
  std::vector<DrawItem> items_;
  bool wantsItems_ = true;
};

}  // namespace engine
