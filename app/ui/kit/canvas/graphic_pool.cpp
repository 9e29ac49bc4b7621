/*
 * Narrows the general pool to canvas graphics: the overrides call the base pool and cast its
 * results, giving null for an object of another type. Rect transforms are looked up on first use
 * and then kept in the reference.
 */
#include "app/ui/kit/canvas/graphic_pool.h"

#include "engine/core/game_object.h"

namespace gn::Ext::Quarn3D::UI::Pool {

engine::RectTransform* GraphicCache::CachedRectTransform() {
  if (!cachedRectTransform) cachedRectTransform = GetComponent<engine::RectTransform>();
  return cachedRectTransform.get();
}

// Null when the cache has no pool as well as when its pool is of another kind.
GraphicPool* GraphicCache::GPool() const { return dynamic_cast<GraphicPool*>(GetPool()); }

engine::RectTransform* GraphicPool::CachedRectTransform() {
  if (!cachedRectTransform) cachedRectTransform = GetComponent<engine::RectTransform>();
  return cachedRectTransform.get();
}

engine::RectTransform* GraphicPool::CacheBase() const {
  return dynamic_cast<engine::RectTransform*>(Quarn3D::Pool::CacheBase());
}

GraphicCache* GraphicPool::operator[](int32_t index) const {
  return dynamic_cast<GraphicCache*>(Quarn3D::Pool::operator[](index));
}

// The base call comes first, so the type check and the move apply to a cache it has already taken.
// A graphic cache without a rect transform is returned unmoved.
GraphicCache* GraphicPool::ShowCache(int32_t index, engine::Vector2 pos) {
  auto* cache = dynamic_cast<GraphicCache*>(Quarn3D::Pool::ShowCache(index));
  if (!cache) return nullptr;
  if (engine::RectTransform* rt = cache->CachedRectTransform()) rt->SetAnchoredPosition(pos);
  return cache;
}

}  // namespace gn::Ext::Quarn3D::UI::Pool
