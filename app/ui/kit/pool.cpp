/*
 * Implements taking and releasing caches by index. NextIndex only proposes a free slot; ShowCache
 * takes it and HideCache gives it back, keeping the use flag and the list of taken caches in step.
 * Prepare fills the array, and Reset frees everything at wake-up.
 */
#include "app/ui/kit/pool.h"

#include <algorithm>

#include "app/ui/kit/class_name.h"
#include "engine/core/game_object.h"

namespace gn::Ext::Quarn3D {

void PoolCache::InternalSetUse(bool value) {
  if (value == use) return;
  use = value;
  // Only a change from free to used draws a key; releasing keeps the old one. Counting up first
  // makes 1 the first key.
  if (use) uniqueKey = ++uniqueKeyCounter;
}

std::string PoolCache::ToString() const {
  return "{Type:" + ClassName(typeid(*this)) + ", Index:" + std::to_string(index) +
         ", UniqueKey:" + std::to_string(uniqueKey) + ", Used:" + (use ? "True" : "False") + "}";
}

void Pool::Prepare(engine::Transform* cacheBase, const std::vector<PoolCache*>& caches) {
  cacheBase_ = cacheBase;
  pool_.assign(caches.begin(), caches.end());
  for (int32_t i = 0; i < Count(); ++i) {
    pool_[i]->index = i;
    pool_[i]->pool = this;
  }
  if (awake_) Reset();
}

void Pool::Awake() {
  awake_ = true;
  Reset();
}

void Pool::Reset() {
  visibledList_.clear();
  visibledList_.reserve(pool_.size());
  nextIndexCounter_ = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    if (PoolCache* c = pool_[i].get()) c->use = false;
    // The flag is already clear, so this only switches the object off.
    HideCache(i);
  }
}

void Pool::OnDestroy() { pool_.clear(); }

void Pool::VisitRefs(engine::RefVisitor& v) {
  v(cacheBase_);
  v(pool_);
  v(visibledList_);
}

PoolCache* Pool::operator[](int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return pool_[index].get();
}

// Tries each slot at most once from the cursor, which stays on the slot found.
int32_t Pool::NextIndex() {
  const int32_t count = Count();
  for (int32_t tries = 0; tries < count; ++tries) {
    if (nextIndexCounter_ >= count) nextIndexCounter_ = 0;
    PoolCache* c = pool_[nextIndexCounter_].get();
    if (c && !c->use) return nextIndexCounter_;
    ++nextIndexCounter_;
  }
  // A fruitless round from 0 over three caches leaves the cursor at 3; this returns it to 0.
  if (count > 0) nextIndexCounter_ %= count;
  return -1;
}

PoolCache* Pool::ShowCache(int32_t index) {
  PoolCache* c = (*this)[index];
  if (!c) return nullptr;
  // Shown even when already taken, which revives a cache switched off elsewhere without a new key
  // or second entry.
  c->Show();
  if (!c->use) {
    c->InternalSetUse(true);
    visibledList_.push_back(c);
  }
  return c;
}

bool Pool::HideCache(int32_t index) {
  PoolCache* c = (*this)[index];
  if (!c) return false;
  c->Hide();
  if (!c->use) return false;
  c->use = false;
  // A cache marked in use from outside may not be listed: erase only a found entry.
  auto listed = std::find_if(visibledList_.begin(), visibledList_.end(),
                             [c](const engine::Ref<PoolCache>& entry) { return entry.get() == c; });
  if (listed != visibledList_.end()) visibledList_.erase(listed);
  return true;
}

// Relies on each cache's `index` still being its position in the array.
void Pool::HideAll() {
  for (int32_t i = 0; i < Count(); ++i)
    if (PoolCache* c = pool_[i].get(); c && c->use) HideCache(c->index);
}

std::string Pool::ToString() const {
  return "{Type:" + ClassName(typeid(*this)) + ", Name:" + (gameObject() ? gameObject()->name() : std::string()) +
         ", Count:" + std::to_string(Count()) + ", Remain:" + std::to_string(RemainCount()) + "}";
}

}  // namespace gn::Ext::Quarn3D
