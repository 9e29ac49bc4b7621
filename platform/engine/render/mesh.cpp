/*
 * Reading a missing sub-mesh yields an empty list, while writing one creates it. Bounds are worked
 * out only when read after being marked stale.
 */
#include "engine/render/mesh.h"

namespace engine {

void Mesh::SetTriangles(std::span<const int32_t> indices, int subMesh) {
  MutableTriangles(subMesh).assign(indices.begin(), indices.end());
}

const std::vector<int32_t>& Mesh::triangles(int subMesh) const {
  static const std::vector<int32_t> none;
  if (subMesh < 0 || subMesh >= subMeshCount()) return none;
  return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<int32_t>& Mesh::MutableTriangles(int subMesh) {
  if (subMesh < 0) subMesh = 0;
  // Asking for sub-mesh 3 of a new mesh makes four. Growing can move the lists, so references
  // taken earlier to other sub-meshes may no longer hold.
  if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
  return subMeshes_[static_cast<size_t>(subMesh)];
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 1) count = 1;
  // Shrinking keeps the dropped lists' storage out of the way only by clearing;
  // resize would free them, which is fine: sub-mesh counts rarely change.
  subMeshes_.resize(static_cast<size_t>(count));
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  colors32_.clear();
  // The lists are emptied but the sub-mesh count stays.
  for (auto& s : subMeshes_) s.clear();
  bounds_ = {};
  boundsStale_ = false;
}

void Mesh::ComputeBounds() const {
  boundsStale_ = false;
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a vertex, not from zero, keeps the origin out of the bounds of a mesh that lies
  // away from it.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // With x from 2 to 6 the centre is 4 and the extent 2, half the width.
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace engine
