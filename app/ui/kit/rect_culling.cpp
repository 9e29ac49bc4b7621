/*
 * Once a frame, places the rectangle of each managed item and switches its game object on or off
 * by whether it overlaps the cull area. UpdateTransform caches an item's matrix, size and pivot
 * offset, and Update then needs only its position, so the cached part must be refreshed after a
 * rotation, scale or size change. In scriptable mode the rectangles still follow but nothing is
 * switched.
 */
#include "app/ui/kit/rect_culling.h"

#include "app/ui/kit/quarn_extension.h"
#include "engine/core/game_object.h"

namespace gn::Ext::Quarn3D {
namespace {
// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && a.xMax() > b.xMin() && a.yMin() < b.yMax() && a.yMax() > b.yMin();
}
}  // namespace

RectCulling::CullData::CullData(engine::RectTransform* t) : target(t) {
  isEnabled = t && t->IsAlive() && t->gameObject()->activeSelf();
  UpdateTransform();
}

bool RectCulling::CullData::IsActivate() const { return target && target->gameObject()->activeSelf(); }

// Overwrites rect with the target's local one, so Update has to run afterwards to put it back in
// place.
void RectCulling::CullData::UpdateTransform() {
  if (!target) return;
  const engine::Matrix4x4 m = target->worldToLocalMatrix();
  m00 = m.Get(0, 0);
  m01 = m.Get(0, 1);
  m10 = m.Get(1, 0);
  m11 = m.Get(1, 1);
  rect = target->rect();
  const engine::Vector2 pivot = target->pivot();
  // Distance from pivot to centre. A width of 100 with pivot x 0 gives 50 * 1 = 50; a centred
  // pivot gives 0.
  offset = {rect.width * 0.5f * (1 - 2 * pivot.x), rect.height * 0.5f * (1 - 2 * pivot.y)};
}

void RectCulling::CullData::Update() {
  const engine::Vector3 p = target->position();
  cachedPos2 = {m00 * p.x + m01 * p.y + offset.x, m10 * p.x + m11 * p.y + offset.y};
  cachedPos3 = p;
  rect.x = cachedPos2.x - rect.width / 2;
  rect.y = cachedPos2.y - rect.height / 2;
}

void RectCulling::CullData::SetEnableAndActivate(bool value) {
  isEnabled = value;
  if (target) target->gameObject()->SetActive(value);
}

void RectCulling::UpdateTransforms() {
  for (CullData& d : list) d.UpdateTransform();
}

void RectCulling::UpdateRectangles() {
  for (CullData& d : list)
    if (d.isEnabled && d.target) d.Update();
}

// Without an area the result is an empty rectangle at the origin, which overlaps only items that
// lie across the origin.
engine::Rect RectCulling::UpdateCullRect() const {
  if (!cullRectTrans) return {};
  const engine::Vector2 size = cullRectTrans->rect().size();
  if (type == TYPE::Fixed) return {-size.x / 2, -size.y / 2, size.x, size.y};
  const engine::Vector2 pivot = cullRectTrans->pivot();
  const engine::Vector2 e = QuarnExtension::CalcExpandAspectScale(size);
  const float c = size.x * e.x, d = size.y * e.y;
  // Growth is shared between the sides by the pivot, but the top edge stays. For height 100, pivot
  // 0.5 and a scale of 2, d is 200 and the centre -50, so the area runs from -150 to 50.
  const engine::Vector2 centre{(0.5f - pivot.x) * (size.x - c), (1 - pivot.y) * (size.y - d)};
  return {centre.x - c / 2, centre.y - d / 2, c, d};
}

void RectCulling::UpdateVisibles() {
  const engine::Rect cull = UpdateCullRect();
  for (CullData& d : list) {
    if (!d.isEnabled || !d.target) continue;
    d.Update();
    const bool visible = Overlaps(cull, d.rect);
    engine::GameObject* go = d.target->gameObject();
    if (go->activeSelf() != visible) go->SetActive(visible);
  }
}

// Takes over the current active state, so an item that culling has just switched off is no longer
// managed after this call.
void RectCulling::UpdateEnables() {
  for (CullData& d : list) d.UpdateEnable();
}
void RectCulling::SetEnableAll(bool value) {
  for (CullData& d : list) d.isEnabled = value;
}
void RectCulling::SetEnableAndActivateAll(bool value) {
  for (CullData& d : list) d.SetEnableAndActivate(value);
}

void RectCulling::Add(engine::RectTransform* target) { list.emplace_back(target); }

int32_t RectCulling::IndexOf(const engine::RectTransform* target) const {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].target.get() == target) return static_cast<int32_t>(i);
  return -1;
}

// The pointer leads into the vector; adding or clearing items can leave it dangling.
RectCulling::CullData* RectCulling::Find(const engine::RectTransform* target) {
  const int32_t i = IndexOf(target);
  return i < 0 ? nullptr : &list[i];
}

RectCulling::CullData* RectCulling::GetAt(int32_t idx) {
  return idx < 0 || idx >= static_cast<int32_t>(list.size()) ? nullptr : &list[idx];
}

void RectCulling::LateUpdate() {
  if (isScriptable) {
    UpdateRectangles();
  } else {
    UpdateVisibles();
  }
}

void RectCulling::VisitRefs(engine::RefVisitor& v) {
  v(cullRectTrans);
  for (CullData& d : list) v(d.target);
}

}  // namespace gn::Ext::Quarn3D
