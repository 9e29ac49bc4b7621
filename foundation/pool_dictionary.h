#pragma once
// A keyed cache of reference-counted, weighed entries. An entry somebody holds
// is committed and never evicted; an entry nobody holds any more stays,
// uncommitted, so that the next request for its key finds it, until room is
// needed: then uncommitted entries go in least-recently-released order. Room is
// bounded by the number of entries (`Capacity`) and by the sum of their weights
// (`WeightCapacity`, off below 1).
//
// Holders use a `PoolDictionaryAutoObj` handle. A handle destroyed without
// `Close` (on any thread) only appends its key and generation to a locked
// garbage list; the main thread applies that list with `UpdateGarbages`, once
// per frame. Everything else runs on the main thread and takes no lock.
//
// Layout: one hash map from key to the key's slot holds the committed record
// and the key's uncommitted records (front-most first), and every uncommitted
// record is also linked into the background list, most recently released
// first. So a look-up of an uncommitted key costs one hash look-up and finds
// the same record the walk of the background list from its front would, and
// moving an entry between the two states relinks records without allocating.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/collection_exceptions.h"

namespace gn::Ext::Collection {

template <class TKey, class TValue, class Hash, class KeyEqual>
class PoolDictionary;

namespace detail {

// The garbage list, shared with the handles so that a handle outliving its pool
// still has somewhere to record its release.
template <class TKey>
class PoolGarbageBin {
 public:
  struct GarbageData {
    TKey Key;
    int32_t ForegroundGeneration;
  };
  // Room for a few releases per frame without allocating.
  static constexpr size_t kReserved = 16;

  PoolGarbageBin() { list_.reserve(kReserved); }

  void Add(GarbageData data) {
    std::lock_guard<std::mutex> lock(sync_);
    list_.push_back(std::move(data));
    any_.store(true, std::memory_order_release);
  }
  // Moves the recorded releases into `into` (which is empty), in order.
  void TakeAll(std::vector<GarbageData>& into) {
    if (!any_.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(sync_);
    list_.swap(into);
    any_.store(false, std::memory_order_release);
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(sync_);
    list_.clear();
    any_.store(false, std::memory_order_release);
  }
  size_t Size() {
    std::lock_guard<std::mutex> lock(sync_);
    return list_.size();
  }

 private:
  std::mutex sync_;
  std::vector<GarbageData> list_;
  std::atomic<bool> any_{false};
};

}  // namespace detail

template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class PoolDictionary {
 public:
  // The state of a key.
  enum class FLAG : int32_t { Null = 0, Committed = 1, Uncommitted = 2 };

  // One entry, shared by the pool and the handles that hold it.
  class RefData {
   public:
    RefData(TKey key, TValue value, int32_t weight) : Key(std::move(key)), Value(std::move(value)), Weight(weight) {}
    RefData(const RefData&) = delete;
    RefData& operator=(const RefData&) = delete;

    int32_t RefCount = 0;
    const TKey Key;
    TValue Value;
    int32_t Weight = 0;
    // Raised each time the entry becomes committed, from new or from uncommitted.
    int32_t ForegroundGeneration = 0;

    // Whether the record is in the background list (it is uncommitted there).
    bool InternalBackgroundNode() const { return inBackground_; }

   private:
    friend class PoolDictionary;
    bool inBackground_ = false;
    RefData* bgPrev_ = nullptr;  // towards the most recently released
    RefData* bgNext_ = nullptr;  // towards the least recently released
    // The key's uncommitted records, in background order; the chain owns them.
    std::shared_ptr<RefData> dupNext_;
    RefData* dupPrev_ = nullptr;
  };
  using Record = std::shared_ptr<RefData>;
  using GarbageBin = detail::PoolGarbageBin<TKey>;
  using GarbageData = typename GarbageBin::GarbageData;

 private:
  struct Slot {
    Record committed;
    Record background;  // the key's front-most uncommitted record
    bool Empty() const { return !committed && !background; }
  };
  using SlotMap = std::unordered_map<TKey, Slot, Hash, KeyEqual>;

 public:
  PoolDictionary(int32_t capacity, int32_t weightCapacity) : garbage_(std::make_shared<GarbageBin>()) {
    applying_.reserve(GarbageBin::kReserved);
    Initialize(capacity, weightCapacity);
  }
  // Handles point at their pool: it stays where it was made.
  PoolDictionary(const PoolDictionary&) = delete;
  PoolDictionary& operator=(const PoolDictionary&) = delete;
  ~PoolDictionary() { Purge(); }

  // Empties the pool and sets its bounds; the garbage list stays.
  void Initialize(int32_t capacity, int32_t weightCapacity) {
    Purge();
    slots_ = SlotMap();
    slots_.reserve(static_cast<size_t>(std::max(0, capacity)));
    capacity_ = capacity;
    weightCapacity_ = weightCapacity;
    weightCurrent_ = 0;
  }

  // Changing a bound evicts nothing until the next Add or ModifyWeight.
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity; }
  int32_t WeightCapacity() const { return weightCapacity_; }
  void SetWeightCapacity(int32_t weightCapacity) { weightCapacity_ = weightCapacity; }
  int32_t WeightCurrent() const { return weightCurrent_; }
  void SetWeightCurrent(int32_t weightCurrent) { weightCurrent_ = weightCurrent; }

  int32_t Count() const { return commitCount_ + uncommitCount_; }
  int32_t CommitCount() const { return commitCount_; }
  int32_t UncommitCount() const { return uncommitCount_; }

  // The committed record, else the most recently released record of the key.
  FLAG TryGetValue(const TKey& key, Record& data) const {
    auto it = slots_.find(key);
    if (it != slots_.end()) {
      if (it->second.committed) {
        data = it->second.committed;
        return FLAG::Committed;
      }
      data = it->second.background;
      return FLAG::Uncommitted;
    }
    data.reset();
    return FLAG::Null;
  }
  FLAG QueryState(const TKey& key) const {
    auto it = slots_.find(key);
    if (it == slots_.end()) return FLAG::Null;
    return it->second.committed ? FLAG::Committed : FLAG::Uncommitted;
  }
  bool Contains(const TKey& key) const { return QueryState(key) != FLAG::Null; }
  bool IsCommitted(const TKey& key) const { return QueryState(key) == FLAG::Committed; }
  bool IsUncommitted(const TKey& key) const { return QueryState(key) == FLAG::Uncommitted; }

  Record Add(const TKey& key, TValue value, int32_t weight) { return Add(key, std::move(value), weight, true); }

  // Makes room first (which may evict, or fail when everything is committed).
  // Does not look for the key: callers check with TryGetValue or Commit.
  Record Add(const TKey& key, TValue value, int32_t weight, bool isCommit) {
    CheckWeight(weight, nullptr);
    auto record = std::make_shared<RefData>(key, std::move(value), std::max(0, weight));
    Slot& slot = slots_[key];
    if (isCommit) {
      if (slot.committed) throw ArgumentException("An item with the same key has already been added.");
      record->RefCount = 1;
      record->ForegroundGeneration += 1;
      slot.committed = record;
      ++commitCount_;
    } else {
      PushFront(slot, record);
    }
    weightCurrent_ += record->Weight;
    return record;
  }

  // Sets an entry's weight, evicting other uncommitted entries to make room;
  // never fails. False when the key is absent.
  bool ModifyWeight(const TKey& key, int32_t weight) {
    Record record;
    if (TryGetValue(key, record) == FLAG::Null) return false;
    Subtract(record->Weight);
    if (weight > 0) CheckWeight(weight, record.get());
    record->Weight = std::max(0, weight);
    weightCurrent_ += record->Weight;
    return true;
  }

  // Takes a reference; an uncommitted entry becomes committed with its
  // generation one higher. None when the key is absent.
  Record Commit(const TKey& key) {
    auto it = slots_.find(key);
    if (it == slots_.end()) return nullptr;
    Slot& slot = it->second;
    if (slot.committed) {
      slot.committed->RefCount += 1;
      return slot.committed;
    }
    Record record = Unlink(slot, slot.background.get());
    record->RefCount += 1;
    record->ForegroundGeneration += 1;
    slot.committed = record;
    ++commitCount_;
    return record;
  }

  // Drops a reference of a committed entry; the last one (or force) moves it
  // to the front of the background list. False unless the key is committed.
  bool Decommit(const TKey& key, bool force) {
    auto it = slots_.find(key);
    if (it == slots_.end() || !it->second.committed) return false;
    Release(it->second, force);
    return true;
  }
  bool DecommitWithGeneration(const TKey& key, int32_t foregroundGeneration) {
    auto it = slots_.find(key);
    if (it == slots_.end() || !it->second.committed) return false;
    if (it->second.committed->ForegroundGeneration != foregroundGeneration) return false;
    Release(it->second, false);
    return true;
  }

  // Every committed entry becomes uncommitted, in the hash map's order.
  void DecommitForceAll() {
    for (auto& [key, slot] : slots_)
      if (slot.committed) Release(slot, true);
  }

  // Removes the entry in either state (the committed one first). Holders of a
  // removed record keep the record itself.
  bool Remove(const TKey& key) {
    auto it = slots_.find(key);
    if (it == slots_.end()) return false;
    Slot& slot = it->second;
    Record record;
    if (slot.committed) {
      record = std::move(slot.committed);
      record->RefCount = 0;
      --commitCount_;
    } else {
      record = Unlink(slot, slot.background.get());
    }
    Subtract(record->Weight);
    if (slot.Empty()) slots_.erase(it);
    return true;
  }

  void RemoveUnusedAll() {
    for (RefData* node = front_; node != nullptr; node = node->bgNext_) Subtract(node->Weight);
    DropBackground();
  }

  void Purge() {
    DropBackground();
    for (auto& [key, slot] : slots_)
      if (slot.committed) slot.committed->RefCount = 0;
    slots_.clear();
    commitCount_ = 0;
    weightCurrent_ = 0;
  }

  // The entry's holder count: 0 when uncommitted, -1 when absent.
  int32_t GetReferenceCount(const TKey& key) const {
    Record record;
    if (TryGetValue(key, record) == FLAG::Null) return -1;
    return record->RefCount;
  }

  // Main thread: applies the releases recorded by abandoned handles, in order.
  // Costs one unlocked test when there are none.
  void UpdateGarbages() {
    garbage_->TakeAll(applying_);
    for (const GarbageData& garbage : applying_) DecommitWithGeneration(garbage.Key, garbage.ForegroundGeneration);
    applying_.clear();
  }
  // Any thread.
  void InternalAddGarbage(const TKey& key, int32_t foregroundGeneration) {
    garbage_->Add(GarbageData{key, foregroundGeneration});
  }
  void InternalClearGarbages() { garbage_->Clear(); }
  const std::shared_ptr<GarbageBin>& InternalGarbageBin() const { return garbage_; }

  // Every committed record in the hash map's order, then every uncommitted one
  // from the most recently released to the least.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = RefData;
    using difference_type = std::ptrdiff_t;
    using reference = RefData&;
    using pointer = RefData*;

    Iterator() = default;
    reference operator*() const { return *Current(); }
    pointer operator->() const { return Current(); }
    Iterator& operator++() {
      if (slot_ != slotEnd_) {
        ++slot_;
        SkipUncommitted();
      } else {
        background_ = background_->bgNext_;
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iterator& other) const { return slot_ == other.slot_ && background_ == other.background_; }

   private:
    friend class PoolDictionary;
    using SlotIterator = typename SlotMap::const_iterator;
    Iterator(SlotIterator slot, SlotIterator slotEnd, RefData* front, bool atEnd)
        : slot_(atEnd ? slotEnd : slot), slotEnd_(slotEnd), front_(front) {
      if (atEnd) return;
      SkipUncommitted();
    }
    void SkipUncommitted() {
      while (slot_ != slotEnd_ && !slot_->second.committed) ++slot_;
      if (slot_ == slotEnd_) background_ = front_;
    }
    RefData* Current() const { return slot_ != slotEnd_ ? slot_->second.committed.get() : background_; }

    SlotIterator slot_;
    SlotIterator slotEnd_;
    RefData* front_ = nullptr;
    RefData* background_ = nullptr;
  };
  Iterator begin() const { return Iterator(slots_.begin(), slots_.end(), front_, false); }
  Iterator end() const { return Iterator(slots_.begin(), slots_.end(), front_, true); }

 private:
  void Subtract(int32_t weight) { weightCurrent_ = std::max(0, weightCurrent_ - weight); }

  bool IsFull(int32_t weight) const {
    if (Count() >= capacity_) return true;
    return weight >= 1 && weightCapacity_ >= 1 && int64_t{weightCurrent_} + weight >= weightCapacity_;
  }

  // Makes room for weight, evicting from the least recently released end and
  // sparing `modify`, the record whose weight is being changed.
  void CheckWeight(int32_t weight, const RefData* modify) {
    if (!IsFull(weight)) return;
    if (back_ == nullptr) {
      if (modify == nullptr && commitCount_ >= 1) throw OverflowException("PoolDictionary Error: overflow");
      return;
    }
    RefData* node = back_;
    while (node != nullptr && IsFull(weight)) {
      RefData* previous = node->bgPrev_;
      if (node != modify) Evict(node);
      node = previous;
    }
  }

  void Evict(RefData* node) {
    Subtract(node->Weight);
    auto it = slots_.find(node->Key);
    Record dropped = Unlink(it->second, node);
    if (it->second.Empty()) slots_.erase(it);
  }

  // The last reference (or force) moves the committed record to the front.
  void Release(Slot& slot, bool force) {
    RefData& record = *slot.committed;
    if (record.RefCount > 0) record.RefCount -= 1;
    if (!force && record.RefCount != 0) return;
    record.RefCount = 0;
    Record moved = std::move(slot.committed);
    --commitCount_;
    PushFront(slot, std::move(moved));
  }

  void PushFront(Slot& slot, Record record) {
    RefData* node = record.get();
    node->bgPrev_ = nullptr;
    node->bgNext_ = front_;
    (front_ != nullptr ? front_->bgPrev_ : back_) = node;
    front_ = node;
    node->inBackground_ = true;
    ++uncommitCount_;
    // New background records always go to the front, so the key's chain stays
    // in background order with the newest at its head.
    node->dupPrev_ = nullptr;
    node->dupNext_ = std::move(slot.background);
    if (node->dupNext_) node->dupNext_->dupPrev_ = node;
    slot.background = std::move(record);
  }

  // Takes an uncommitted record out of the background list and its key's
  // chain, and hands its ownership back.
  Record Unlink(Slot& slot, RefData* node) {
    (node->bgPrev_ != nullptr ? node->bgPrev_->bgNext_ : front_) = node->bgNext_;
    (node->bgNext_ != nullptr ? node->bgNext_->bgPrev_ : back_) = node->bgPrev_;
    node->bgPrev_ = node->bgNext_ = nullptr;
    node->inBackground_ = false;
    --uncommitCount_;

    Record& owner = node->dupPrev_ != nullptr ? node->dupPrev_->dupNext_ : slot.background;
    Record record = std::move(owner);
    owner = std::move(node->dupNext_);
    if (owner) owner->dupPrev_ = node->dupPrev_;
    node->dupPrev_ = nullptr;
    return record;
  }

  // Drops every uncommitted record; records kept by holders are left unlinked.
  void DropBackground() {
    while (front_ != nullptr) {
      auto it = slots_.find(front_->Key);
      Record dropped = Unlink(it->second, front_);
      if (it->second.Empty()) slots_.erase(it);
    }
  }

  SlotMap slots_;
  RefData* front_ = nullptr;  // most recently released
  RefData* back_ = nullptr;   // least recently released
  int32_t capacity_ = 0;
  int32_t weightCapacity_ = 0;
  int32_t weightCurrent_ = 0;
  int32_t commitCount_ = 0;
  int32_t uncommitCount_ = 0;
  std::shared_ptr<GarbageBin> garbage_;
  std::vector<GarbageData> applying_;  // main thread only
};

// A holder's handle on one entry. Closing it releases the reference; a handle
// destroyed while attached (on any thread) records its release in the pool's
// garbage list. A pool must outlive the handles attached to it for `Close` and
// the other operations; destruction alone only touches the shared garbage list.
template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class PoolDictionaryAutoObj {
 public:
  using Pool = PoolDictionary<TKey, TValue, Hash, KeyEqual>;
  using RefData = typename Pool::RefData;
  using Record = typename Pool::Record;

  PoolDictionaryAutoObj() = default;
  PoolDictionaryAutoObj(const PoolDictionaryAutoObj&) = delete;
  PoolDictionaryAutoObj& operator=(const PoolDictionaryAutoObj&) = delete;
  PoolDictionaryAutoObj(PoolDictionaryAutoObj&& other) noexcept { TakeFrom(other); }
  PoolDictionaryAutoObj& operator=(PoolDictionaryAutoObj&& other) noexcept {
    if (this != &other) {
      Abandon();
      TakeFrom(other);
    }
    return *this;
  }
  virtual ~PoolDictionaryAutoObj() { Abandon(); }

  Pool* Dictionary() const { return dictionary_; }
  // Of the held record; none when no record is held.
  const TKey* Key() const { return record_ ? &record_->Key : nullptr; }
  const TValue* Value() const { return record_ ? &record_->Value : nullptr; }
  const Record& InternalRefData() const { return record_; }
  // The held record's generation now; -1 when no record is held.
  int32_t Generation() const { return record_ ? record_->ForegroundGeneration : -1; }
  // -2 when not attached.
  int32_t RefCount() const { return dictionary_ != nullptr ? dictionary_->GetReferenceCount(record_->Key) : -2; }

  // Holds a new committed entry of the pool, or a private record without one.
  // A failure of the pool's Add leaves the handle empty.
  void Open(const TKey& key, TValue value, int32_t weight, Pool* pool) {
    AutoDecommit();
    if (pool == nullptr) {
      ForceSet(key, std::move(value), weight);
      return;
    }
    Record record = pool->Add(key, std::move(value), weight);
    Attach(pool, std::move(record));
  }

  // Holds a record that belongs to no pool.
  void ForceSet(const TKey& key, TValue value, int32_t weight) {
    AutoDecommit();
    record_ = std::make_shared<RefData>(key, std::move(value), std::max(0, weight));
  }

  // Takes a reference on the pool's entry of key; answers whether it was found.
  // What the handle held before is released after the new reference is taken.
  bool Commit(const TKey& key, Pool* pool) {
    Record record = pool != nullptr ? pool->Commit(key) : nullptr;
    AutoDecommit();
    if (!record) return false;
    Attach(pool, std::move(record));
    return true;
  }

  // Releases the reference the handle took, if it still stands.
  void AutoDecommit() {
    if (dictionary_ != nullptr) dictionary_->DecommitWithGeneration(record_->Key, generation_);
    Detach();
  }
  void Close() { AutoDecommit(); }

  virtual bool ModifyWeight(int32_t weight) {
    if (dictionary_ == nullptr) return false;
    return dictionary_->ModifyWeight(record_->Key, weight);
  }

 private:
  void Attach(Pool* pool, Record record) {
    record_ = std::move(record);
    dictionary_ = pool;
    generation_ = record_->ForegroundGeneration;
    garbage_ = pool->InternalGarbageBin();
  }
  void Detach() {
    record_.reset();
    dictionary_ = nullptr;
    garbage_.reset();
    generation_ = -1;
  }
  // Records the release for the pool's next UpdateGarbages. The key never
  // changes and the generation is the one of the handle's own commit, so this
  // reads nothing the main thread writes.
  void Abandon() {
    if (dictionary_ != nullptr) garbage_->Add({record_->Key, generation_});
    Detach();
  }
  void TakeFrom(PoolDictionaryAutoObj& other) {
    record_ = std::move(other.record_);
    dictionary_ = std::exchange(other.dictionary_, nullptr);
    garbage_ = std::move(other.garbage_);
    generation_ = std::exchange(other.generation_, -1);
  }

  Record record_;
  Pool* dictionary_ = nullptr;
  std::shared_ptr<typename Pool::GarbageBin> garbage_;
  int32_t generation_ = -1;
};

}  // namespace gn::Ext::Collection
