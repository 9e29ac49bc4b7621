#pragma once
// The box colliders the kit's touch camera casts its rays against: a box
// (centre and size) in its object's local space, on its object's layer. The
// engine has no 3D physics; these rays are all the kit needs.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gn {

class KitCollider : public engine::ComponentOf<KitCollider> {
 public:
  KitCollider() = default;
  KitCollider(const KitCollider& other);
  ~KitCollider() override;

  engine::Vector3 center;
  engine::Vector3 size{1, 1, 0};

  void OnEnable() override;
  void OnDisable() override;
};

struct KitRaycastHit {
  KitCollider* collider = nullptr;
  engine::Vector3 point;
  float distance = 0;
};

class KitPhysics {
 public:
  // The nearest enabled collider on an active object whose layer is in the
  // mask that the ray from origin along direction (unit length) enters within
  // maxDistance. A flat box (size z 0) is hit where the ray crosses its plane.
  static bool Raycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance, uint32_t layerMask,
                      KitRaycastHit& hit);
};

}  // namespace gn
