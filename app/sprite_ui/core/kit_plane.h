#pragma once
// A plane through a point with a normal, and where a camera ray meets it; the
// kit's draggable controls take touches onto their own plane with it.

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/render_camera.h"

namespace gn {

struct KitPlane {
  engine::Vector3 normal{0, 0, -1};
  float distance = 0;

  KitPlane() = default;
  KitPlane(engine::Vector3 inNormal, engine::Vector3 point) : normal(inNormal.normalized()) {
    distance = -engine::Vector3::Dot(normal, point);
  }
  // The distance along the ray to the plane; false when the ray runs parallel
  // to it or points away.
  bool Raycast(const engine::Ray& ray, float& enter) const {
    float a = engine::Vector3::Dot(ray.direction, normal);
    float num = -engine::Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(a) < 1e-6f) {
      enter = 0;
      return false;
    }
    enter = num / a;
    return enter > 0;
  }
};

}  // namespace gn
