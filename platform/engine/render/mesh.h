#pragma once
// A mesh: vertex arrays (positions, normals, tangents, texture coordinates,
// 32-bit colours) and one or more sub-meshes of triangle indices. Setters copy
// into the mesh's own arrays and keep their storage, so a mesh rewritten each
// frame with the same or fewer vertices does not allocate.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
};

class Mesh {
 public:
  Mesh() : subMeshes_(1) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void SetVertices(std::span<const Vector3> v) { vertices_.assign(v.begin(), v.end()); }
  void SetNormals(std::span<const Vector3> n) { normals_.assign(n.begin(), n.end()); }
  void SetTangents(std::span<const Vector4> t) { tangents_.assign(t.begin(), t.end()); }
  void SetUVs(std::span<const Vector2> uv) { uv_.assign(uv.begin(), uv.end()); }
  void SetColors32(std::span<const Color32> c) { colors32_.assign(c.begin(), c.end()); }
  // Indices of a sub-mesh; three per triangle. Sub-meshes are made as needed.
  void SetTriangles(std::span<const int32_t> indices, int subMesh = 0);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector4>& tangents() const { return tangents_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color32>& colors32() const { return colors32_; }
  const std::vector<int32_t>& triangles(int subMesh = 0) const;
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  // Writers that fill the arrays in place (the text and sprite builders).
  std::vector<Vector3>& MutableVertices() { return vertices_; }
  std::vector<Vector2>& MutableUVs() { return uv_; }
  std::vector<Color32>& MutableColors32() { return colors32_; }
  std::vector<int32_t>& MutableTriangles(int subMesh = 0);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Fewer sub-meshes drop the later ones; more add empty ones.
  void SetSubMeshCount(int count);

  // Empties every array. Storage is kept.
  void Clear();

  // A hint that the mesh is rewritten often; it changes nothing in how it is drawn.
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }

  // The bounds of the vertices, from the next read of bounds() on: a mesh
  // rewritten every frame whose bounds nobody reads never walks its vertices.
  void RecalculateBounds() { boundsStale_ = true; }
  const Bounds& bounds() const {
    if (boundsStale_) ComputeBounds();
    return bounds_;
  }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Vector2> uv_;
  std::vector<Color32> colors32_;
  std::vector<std::vector<int32_t>> subMeshes_;
  void ComputeBounds() const;

  mutable Bounds bounds_;
  mutable bool boundsStale_ = false;
  bool dynamic_ = false;
  std::string name_;
};

}  // namespace engine
