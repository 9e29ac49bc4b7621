#pragma once
// A fixed set of prepared child objects taken and released by index. Nothing
// is created or destroyed at run time: a free cache is found by a round-robin
// search, and a cache's unique key tells its holder whether it was released
// and taken again in the meantime.

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/kit/managed_component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace gn::Ext::Quarn3D {

class Pool;

class PoolCache : public engine::ComponentOf<PoolCache, ManagedComponent> {
 public:
  int32_t Index() const { return index; }
  int64_t UniqueKey() const { return uniqueKey; }
  Pool* GetPool() const { return pool.get(); }
  bool Use() const { return use; }

  // Switching the object: a free cache is switched off.
  void Show() override { Active(); }
  void Hide() override { Inactive(); }
  void InternalSetUse(bool value);
  virtual std::string ToString() const;

  void VisitRefs(engine::RefVisitor& v) override { v(pool); }

  int32_t index = -1;
  int64_t uniqueKey = 0;
  engine::Ref<Pool> pool;
  bool use = false;

 private:
  friend class Pool;
  static inline int64_t uniqueKeyCounter = 0;  // shared by every cache of every pool
};

class Pool : public engine::ComponentOf<Pool, ManagedComponent> {
 public:
  // Authoring: the caches in index order under `cacheBase`; sets each cache's
  // index and pool. On a pool already awake every cache is released again.
  void Prepare(engine::Transform* cacheBase, const std::vector<PoolCache*>& caches);

  int32_t Count() const { return static_cast<int32_t>(pool_.size()); }
  PoolCache* operator[](int32_t index) const;
  int32_t NextIndex();
  PoolCache* ShowCache(int32_t index);
  bool HideCache(int32_t index);
  void HideAll();
  int32_t RemainCount() const { return Count() - VisibledCount(); }
  int32_t VisibledCount() const { return static_cast<int32_t>(visibledList_.size()); }
  // The cache taken longest ago, or nothing (also when that cache's object
  // has been destroyed since).
  PoolCache* VisibledFirstNode() const { return visibledList_.empty() ? nullptr : visibledList_.front().get(); }
  const std::vector<engine::Ref<PoolCache>>& VisibledList() const { return visibledList_; }
  engine::Transform* CacheBase() const { return cacheBase_.get(); }
  virtual std::string ToString() const;

  // Every cache in index order, in use or not.
  std::vector<engine::Ref<PoolCache>>::const_iterator begin() const { return pool_.begin(); }
  std::vector<engine::Ref<PoolCache>>::const_iterator end() const { return pool_.end(); }

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  void Reset();

  engine::Ref<engine::Transform> cacheBase_;
  std::vector<engine::Ref<PoolCache>> pool_;
  int32_t nextIndexCounter_ = 0;
  // Weak, like the array: a cache destroyed while in use reads as absent.
  std::vector<engine::Ref<PoolCache>> visibledList_;  // reserved for every cache at wake-up
  bool awake_ = false;
};

}  // namespace gn::Ext::Quarn3D
