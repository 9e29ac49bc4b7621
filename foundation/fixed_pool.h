#pragma once
// A bounded pool of reusable objects. Objects are made on demand by the
// allocator, never more than the capacity, and then recycled through a
// last-in, first-out free stack: `Alloc` takes the object given back last.
// Both arrays are made once at construction, so taking and giving back objects
// allocates nothing. An object handed out again is the same object, in the
// state its last user left it.
//
// Objects are shared (std::shared_ptr<T>): a caller may keep one past `Purge`,
// which only makes the pool forget it. Searches compare identity.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collection_exceptions.h"
#include "foundation/collection_window.h"
#include "foundation/format.h"

namespace gn::Ext::Collection::AntiGC {

template <class T>
class FixedPool {
 public:
  using Object = std::shared_ptr<T>;
  // Makes a new object; it receives the pool itself.
  using TAllocator = std::function<Object(FixedPool& pool)>;
  // Compares a live object with a search key: positive when the key lies after
  // the object, zero on a match, negative before it.
  template <class T2>
  using SearchComparison = std::function<int32_t(const Object& x, const T2& y)>;

  // Capacity 0: every Alloc fails as full.
  FixedPool() = default;
  explicit FixedPool(int32_t capacity) {
    if (capacity < 1)
      throw InvalidOperationException(
          Format("ERROR: new FixedPool create failed. invalid param. capacity = {0}, reserveCount = 0", capacity));
    Allocate(capacity);
  }
  FixedPool(int32_t capacity, int32_t reserveCount, TAllocator allocator) {
    if (capacity < 1 || reserveCount < 0)
      throw InvalidOperationException(Format(
          "ERROR: new FixedPool create failed. invalid param. capacity = {0}, reserveCount = {1}", capacity, reserveCount));
    if (capacity < reserveCount)
      throw InvalidOperationException(Format(
          "ERROR: new FixedPool create failed. capacity < reserveCount. capacity = {0}, reserveCount = {1}", capacity,
          reserveCount));
    Allocate(capacity);
    allocator_ = std::move(allocator);
    ReserveAdd(reserveCount);
  }
  FixedPool(const FixedPool&) = delete;
  FixedPool& operator=(const FixedPool&) = delete;
  FixedPool(FixedPool&&) noexcept = default;
  FixedPool& operator=(FixedPool&&) noexcept = default;

  int32_t Capacity() const { return capacity_; }
  int32_t AllocCount() const { return allocCount_; }
  int32_t FreeCount() const { return freeCount_; }
  int32_t Count() const { return count_; }
  const TAllocator& Allocator() const { return allocator_; }
  void SetAllocator(TAllocator allocator) { allocator_ = std::move(allocator); }

  // A slot of the live list, checked against the capacity only.
  const Object& operator[](int32_t idx) const {
    if (idx < 0 || idx >= capacity_) throw IndexOutOfRangeException(detail::kIndexOutsideArray);
    return pool_[static_cast<size_t>(idx)];
  }

  // Takes a free object (making one when none is free) and appends it to the
  // live list. The reference is to the live list's slot (no count of the
  // shared object changes on this path).
  const Object& Alloc() {
    if (count_ >= capacity_)
      throw OverflowException(Format("ERROR: FixedPool.Add() failed. capacity = {0}, count = {1}", capacity_, count_));
    if (freeCount_ == 0) ReserveAdd(1);
    Object& slot = pool_[static_cast<size_t>(count_++)];
    slot = PopFree();
    return slot;
  }

  // As Alloc, but the object is inserted at idx.
  Object AllocAt(int32_t idx) {
    if (idx < 0 || idx > count_)
      throw ArgumentOutOfRangeException(Format("ERROR: FixedPool.AddAt() failed. idx = {0}, count = {1}", idx, count_));
    if (count_ >= capacity_)
      throw OverflowException(Format("ERROR: FixedPool.AddAt() failed. capacity = {0}, count = {1}", capacity_, count_));
    if (freeCount_ == 0) ReserveAdd(1);
    for (int32_t i = count_; i > idx; --i) pool_[static_cast<size_t>(i)] = std::move(pool_[static_cast<size_t>(i - 1)]);
    ++count_;
    pool_[static_cast<size_t>(idx)] = PopFree();
    return pool_[static_cast<size_t>(idx)];
  }

  // Makes reserveCount new objects onto the free stack, in creation order.
  void ReserveAdd(int32_t reserveCount) {
    const int64_t total = int64_t{allocCount_} + reserveCount;
    if (reserveCount < 0 || total > capacity_) {
      std::string message = Format(
          "ERROR: FixedPool.ReserveAdd() failed. capacity = {0}, alloc count = {1}, add count = {2}, alloc count + add "
          "count = {3}",
          capacity_, allocCount_, reserveCount, total);
      if (reserveCount < 0) throw ArgumentOutOfRangeException(message);
      throw OverflowException(message);
    }
    if (!allocator_) throw InvalidOperationException("ERROR: FixedPool.ReserveAdd() failed. the allocator is null");
    for (int32_t i = 0; i < reserveCount; ++i) {
      cache_[static_cast<size_t>(freeCount_)] = allocator_(*this);
      ++freeCount_;
      ++allocCount_;
    }
  }

  // ReserveAdd of as many as still fit.
  void ReserveAddSafe(int32_t reserveCount) { ReserveAdd(std::min(reserveCount, capacity_ - allocCount_)); }

  void RemoveAt(int32_t idx) {
    if (idx < 0 || idx >= count_)
      throw ArgumentOutOfRangeException(Format("ERROR: FixedPool.RemoveAt() failed. idx = {0}, count = {1}", idx, count_));
    PushFree(pool_[static_cast<size_t>(idx)]);
    for (int32_t i = idx + 1; i < count_; ++i) pool_[static_cast<size_t>(i - 1)] = std::move(pool_[static_cast<size_t>(i)]);
    pool_[static_cast<size_t>(--count_)].reset();
  }

  bool Remove(const Object& item) {
    int32_t idx = IndexOf(item);
    if (idx == -1) return false;
    RemoveAt(idx);
    return true;
  }

  // Gives back the run in list order, so its last object is handed out first.
  void RemoveRange(int32_t startIdx, int32_t count) {
    if (count == 0) return;
    const int64_t endIdx = int64_t{startIdx} + count;
    if (startIdx < 0 || count < 0 || startIdx >= count_ || endIdx > count_)
      throw ArgumentOutOfRangeException(Format(
          "ERROR: FixedPool.RemoveRange() failed. start idx = {0}, end idx = {1}, count = {2}", startIdx, endIdx, count_));
    for (int32_t i = startIdx; i < startIdx + count; ++i) PushFree(pool_[static_cast<size_t>(i)]);
    for (int32_t i = startIdx + count; i < count_; ++i)
      pool_[static_cast<size_t>(i - count)] = std::move(pool_[static_cast<size_t>(i)]);
    for (int32_t i = count_ - count; i < count_; ++i) pool_[static_cast<size_t>(i)].reset();
    count_ -= count;
  }

  // Every live object goes back, in list order: the last live one ends on top.
  void Clear() {
    for (int32_t i = 0; i < count_; ++i) PushFree(pool_[static_cast<size_t>(i)]);
    count_ = 0;
  }

  // Forgets every object; later allocations make new ones.
  void Purge() {
    Clear();
    for (int32_t i = 0; i < freeCount_; ++i) cache_[static_cast<size_t>(i)].reset();
    freeCount_ = 0;
    allocCount_ = 0;
  }

  bool Contains(const Object& item) const { return IndexOf(item) != -1; }

  int32_t IndexOf(const Object& item) const { return Find(item, 0, count_, false); }
  int32_t IndexOf(const Object& item, int32_t startIdx) const {
    if (startIdx < 0 || startIdx > count_)
      throw IndexOutOfRangeException(
          Format("ERROR: FixedPool.IndexOf(startIdx) failed. start idx = {0}, count = {1}", startIdx, count_));
    return Find(item, startIdx, count_ - startIdx, false);
  }
  int32_t IndexOf(const Object& item, int32_t startIdx, int32_t count) const {
    return Find(item, startIdx, count, false);
  }

  int32_t LastIndexOf(const Object& item) const { return Find(item, 0, count_, true); }
  int32_t LastIndexOf(const Object& item, int32_t startIdx) const {
    if (startIdx < 0 || startIdx > count_)
      throw IndexOutOfRangeException(
          Format("ERROR: FixedPool.LastIndexOf(startIdx) failed. start idx = {0}, count = {1}", startIdx, count_));
    return Find(item, startIdx, count_ - startIdx, true);
  }
  int32_t LastIndexOf(const Object& item, int32_t startIdx, int32_t count) const {
    return Find(item, startIdx, count, true);
  }

  template <class T2, class Comparison>
  int32_t BinarySearch(const T2& item, Comparison&& comparison) const {
    return BinarySearch(0, count_, item, std::forward<Comparison>(comparison));
  }
  template <class T2, class Comparison>
  int32_t BinarySearch(int32_t startIdx, int32_t count, const T2& item, Comparison&& comparison) const {
    return detail::BinarySearchWindow(std::span<const Object>(pool_), startIdx, count, item, comparison);
  }

  void Reverse() { Reverse(0, count_); }
  void Reverse(int32_t startIdx, int32_t count) { detail::ReverseWindow(std::span<Object>(pool_), startIdx, count); }

  // Unstable in-place sort with a three-way comparison of two objects.
  template <class Comparison>
  void Sort(Comparison&& comparison) {
    Sort(0, count_, std::forward<Comparison>(comparison));
  }
  template <class Comparison>
  void Sort(int32_t startIdx, int32_t count, Comparison&& comparison) {
    detail::SortWindow(std::span<Object>(pool_), startIdx, count, comparison);
  }

  // Calls action with each live object, re-reading the count before each call.
  template <class Action>
  void ForEach(Action&& action) const {
    for (int32_t i = 0; i < count_; ++i) action(pool_[static_cast<size_t>(i)]);
  }

  // The live array itself; its length is the capacity.
  std::span<const Object> ToArray() const { return pool_; }
  // A new array of exactly the live objects.
  std::vector<Object> Trim() const { return std::vector<Object>(pool_.begin(), pool_.begin() + count_); }

  // Iteration over the live list; the count is re-read at every step.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Object;
    using difference_type = std::ptrdiff_t;
    using reference = const Object&;
    using pointer = const Object*;

    Iterator() = default;
    Iterator(const FixedPool* owner, int32_t index) : owner_(owner), index_(index) {}
    reference operator*() const { return owner_->pool_[static_cast<size_t>(index_)]; }
    pointer operator->() const { return &owner_->pool_[static_cast<size_t>(index_)]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++index_;
      return old;
    }
    bool operator==(const Iterator& other) const { return Position() == other.Position(); }

   private:
    // The end is the live count at the moment of the comparison.
    int32_t Position() const { return index_ < 0 || index_ >= owner_->count_ ? -1 : index_; }
    const FixedPool* owner_ = nullptr;
    int32_t index_ = 0;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, -1); }

 private:
  void Allocate(int32_t capacity) {
    capacity_ = capacity;
    cache_.resize(static_cast<size_t>(capacity));
    pool_.resize(static_cast<size_t>(capacity));
  }
  Object PopFree() {
    --freeCount_;
    return std::move(cache_[static_cast<size_t>(freeCount_)]);
  }
  void PushFree(Object& object) { cache_[static_cast<size_t>(freeCount_++)] = std::move(object); }

  int32_t Find(const Object& item, int32_t startIdx, int32_t count, bool fromTop) const {
    return detail::FindInWindow(std::span<const Object>(pool_), startIdx, count, fromTop,
                                [&item](const Object& slot) { return slot == item; });
  }

  std::vector<Object> cache_;
  std::vector<Object> pool_;
  int32_t capacity_ = 0;
  int32_t allocCount_ = 0;
  int32_t freeCount_ = 0;
  int32_t count_ = 0;
  TAllocator allocator_;
};

}  // namespace gn::Ext::Collection::AntiGC
