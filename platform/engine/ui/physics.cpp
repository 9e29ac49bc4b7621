/*
 * Finds where a ray first enters an oriented box, and which enabled box it meets first. Colliders
 * put themselves into one shared set in OnEnable and leave it in OnDisable or on destruction, and
 * Physics::Raycast walks that set, filters by layer and asks each box for its entry distance.
 */
#include "engine/ui/physics.h"

#include <algorithm>

#include "engine/render/enabled_set.h"
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

namespace {
EnabledSet<BoxCollider>& Enabled() {
  static EnabledSet<BoxCollider> colliders;
  return colliders;
}
}  // namespace

// Copies only the box's shape; the copy joins the set through its own OnEnable.
BoxCollider::BoxCollider(const BoxCollider& other)
    : ComponentOf<BoxCollider>(other), center_(other.center_), size_(other.size_) {}

BoxCollider::~BoxCollider() { Enabled().Remove(this); }
void BoxCollider::OnEnable() { Enabled().Add(this); }
void BoxCollider::OnDisable() { Enabled().Remove(this); }

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance) const {
  // The ray in the box's local space, where the box is axis-aligned (slab test).
  const Matrix4x4 toWorld = transform()->localToWorldMatrix();
  const Matrix4x4 toLocal = toWorld.inverse();
  const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
  // The direction is not normalised again, so o + d * t is the same point as the world ray at t.
  const Vector3 d = toLocal.MultiplyVector(ray.direction);
  const Vector3 lo = center_ - size_ * 0.5f, hi = center_ + size_ * 0.5f;
  // Starting at 0 rejects boxes behind the origin and gives distance 0 when the ray starts inside.
  float tMin = 0, tMax = 1e30f;
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to this slab never crosses its faces, so it must already lie between them;
    // this also avoids dividing by zero.
    if (std::fabs(ds[a]) < 1e-12f) {
      if (os[a] < los[a] || os[a] > his[a]) return false;
      continue;
    }
    float t0 = (los[a] - os[a]) / ds[a], t1 = (his[a] - os[a]) / ds[a];
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return false;
  }
  // Back to a world distance along the ray.
  const Vector3 entry = toWorld.MultiplyPoint3x4(o + d * tMin);
  distance = (entry - ray.origin).magnitude();
  return distance <= maxDistance;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  bool found = false;
  for (BoxCollider* c : Enabled().items()) {
    if (!Layers::Contains(layerMask, c->gameObject()->layer())) continue;
    float d = 0;
    if (c->Raycast(ray, maxDistance, d) && (!found || d < hit.distance)) {
      // Written only for a closer box, so a miss leaves the caller's hit unchanged.
      hit = {c, ray.GetPoint(d), d};
      found = true;
    }
  }
  return found;
}

}  // namespace engine
