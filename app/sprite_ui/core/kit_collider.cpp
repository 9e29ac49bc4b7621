#include "app/sprite_ui/core/kit_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/layers.h"

namespace gn {

using engine::Vector3;

namespace {
std::vector<KitCollider*>& Enabled() {
  static std::vector<KitCollider*> list;
  return list;
}
void Forget(KitCollider* c) {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// Slab test in the box's local space; t along the local ray (the local
// direction keeps world lengths through the inverse matrix's scale, so t is
// converted back by the caller).
bool RayBox(Vector3 o, Vector3 d, Vector3 mn, Vector3 mx, float& tHit) {
  float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  const float lo[3] = {mn.x, mn.y, mn.z}, hi[3] = {mx.x, mx.y, mx.z};
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(ds[a]) < 1e-12f) {
      if (os[a] < lo[a] || os[a] > hi[a]) return false;
      continue;
    }
    float ta = (lo[a] - os[a]) / ds[a], tb = (hi[a] - os[a]) / ds[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  if (t1 < 0) return false;
  tHit = std::max(t0, 0.0f);
  return true;
}
}  // namespace

KitCollider::KitCollider(const KitCollider& other)
    : engine::ComponentOf<KitCollider>(other), center(other.center), size(other.size) {}
KitCollider::~KitCollider() { Forget(this); }
void KitCollider::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}
void KitCollider::OnDisable() { Forget(this); }

bool KitPhysics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, KitRaycastHit& hit) {
  bool found = false;
  float best = maxDistance;
  for (KitCollider* c : Enabled()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (!engine::Layers::Contains(layerMask, c->gameObject()->layer())) continue;
    engine::Matrix4x4 toLocal = c->transform()->worldToLocalMatrix();
    Vector3 lo = toLocal.MultiplyPoint3x4(origin);
    Vector3 ld = toLocal.MultiplyVector(direction);
    Vector3 half = c->size * 0.5f;
    float t = 0;
    if (!RayBox(lo, ld, c->center - half, c->center + half, t)) continue;
    // t is in units of the world direction (unit length): a world distance.
    if (found ? t < best : t <= best) {  // the first of equally near ones
      best = t;
      hit.collider = c;
      hit.point = origin + direction * t;
      hit.distance = t;
      found = true;
    }
  }
  return found;
}

}  // namespace gn
