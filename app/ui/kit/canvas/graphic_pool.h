#pragma once
// Pools of canvas graphics: each cache is a graphic placed by its anchored
// position when the pool shows it.

#include <cstdint>

#include "app/ui/kit/pool.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/graphic.h"

namespace gn::Ext::Quarn3D::UI::Pool {

class GraphicPool;

class GraphicCache : public engine::ComponentOf<GraphicCache, Quarn3D::PoolCache> {
 public:
  // The stored rect transform, or the object's own one looked up and kept.
  engine::RectTransform* CachedRectTransform();
  // The cache's pool when it is a graphic pool.
  GraphicPool* GPool() const;
  engine::Graphic* Graphic() const { return graphic.get(); }

  void VisitRefs(engine::RefVisitor& v) override {
    Quarn3D::PoolCache::VisitRefs(v);
    v(cachedRectTransform);
    v(graphic);
  }

  engine::Ref<engine::RectTransform> cachedRectTransform;
  engine::Ref<engine::Graphic> graphic;
};

class GraphicPool : public engine::ComponentOf<GraphicPool, Quarn3D::Pool> {
 public:
  // Walks the caches by index as graphic caches (none for any other cache).
  // The count is taken when the walk starts.
  class Iterator {
   public:
    Iterator(const GraphicPool* pool, int32_t n) : pool_(pool), n_(n) {}
    GraphicCache* operator*() const { return (*pool_)[n_]; }
    Iterator& operator++() {
      ++n_;
      return *this;
    }
    bool operator==(const Iterator& o) const { return n_ == o.n_; }

   private:
    const GraphicPool* pool_;
    int32_t n_;
  };
  class Range {
   public:
    explicit Range(const GraphicPool* pool) : pool_(pool), count_(pool->Count()) {}
    Iterator begin() const { return {pool_, 0}; }
    Iterator end() const { return {pool_, count_}; }

   private:
    const GraphicPool* pool_;
    int32_t count_;
  };

  engine::RectTransform* CachedRectTransform();
  engine::RectTransform* CacheBase() const;
  GraphicCache* operator[](int32_t index) const;
  Range Caches() const { return Range(this); }
  Iterator begin() const { return Caches().begin(); }
  Iterator end() const { return Caches().end(); }

  using Quarn3D::Pool::ShowCache;
  // Takes and shows the cache at `index` and moves it to `pos`; none when the
  // index is outside the pool or the cache is not a graphic cache.
  GraphicCache* ShowCache(int32_t index, engine::Vector2 pos);

  void VisitRefs(engine::RefVisitor& v) override {
    Quarn3D::Pool::VisitRefs(v);
    v(cachedRectTransform);
  }

  engine::Ref<engine::RectTransform> cachedRectTransform;
};

}  // namespace gn::Ext::Quarn3D::UI::Pool
