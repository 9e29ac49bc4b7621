#pragma once
// Rays against box colliders: a box (centre and size in its object's local
// space) is hit where a ray enters it. Raycast gives the nearest hit within a
// distance among the enabled colliders on active objects whose layer is in
// the mask. The sprite kit's touch camera finds the object under a finger
// this way.

#include <vector>

#include "engine/core/component.h"
#include "engine/render/layers.h"
#include "engine/render/render_camera.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider> {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider& other);
  ~BoxCollider() override;

  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c) { center_ = c; }
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s) { size_ = s; }
  // The distance along the ray where it enters the box; false when it misses.
  bool Raycast(const Ray& ray, float maxDistance, float& distance) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 center_;
  Vector3 size_{1, 1, 1};
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Vector3 point;
  float distance = 0;
};

class Physics {
 public:
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                      uint32_t layerMask = Layers::Everything);
};

}  // namespace engine
