#pragma once
// Growable arrays for hot paths. The backing array and the item count are
// exposed so that per-frame code walks `Pool()` up to `Count()` without a call
// per item. Growth doubles with a floor of 32 slots and happens only when the
// array is full; nothing shrinks the storage except `Purge`, so steady-state
// adding, removing, clearing, searching and sorting allocate nothing.
//
// `FastArray<T>` holds references to objects: T is the reference type the
// caller shares its objects by (std::shared_ptr<X> as a rule, or engine::Ref<X>),
// and the empty reference is T{}. Released slots are reset to T{}, so a removed
// item is let go at once. `FixedArray<T>` is the same array with growth
// switched off. The value twin, `FastValueArray<T>`, is in fast_value_array.h.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/collection_exceptions.h"
#include "foundation/collection_window.h"
#include "foundation/format.h"

namespace gn::Ext::Collection::AntiGC {

namespace detail {

// Message of a failure of the containers: "ERROR: ", class and operation,
// "failed." and the values.
template <class E, class... A>
[[noreturn]] void Fail(std::string_view className, std::string_view pattern, const A&... args) {
  std::string text = "ERROR: ";
  text += className;
  text += '.';
  text += Format(pattern, args...);
  throw E(text);
}

// The shared implementation of the reference and value arrays. kValueSlots
// selects the value rules: slots are never reset and floating-point NaN equals
// NaN in searches.
template <class T, bool kValueSlots>
class BasicFastArray {
  template <bool kConst>
  class Iterator;

 public:
  using value_type = T;
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;
  // Makes the item for an index (`Fill`).
  using Creator = std::function<T(int32_t idx)>;
  // Compares an element with a search key (`BinarySearch`): positive when the
  // key lies after the element, zero on a match, negative before it.
  template <class T2>
  using SearchComparison = std::function<int32_t(const T& x, const T2& y)>;

  static constexpr std::string_view kClassName = kValueSlots ? "FastValueArray" : "FastArray";
  static constexpr int32_t kMinGrowth = 32;

  // No storage until the first growth, which makes 32 slots.
  BasicFastArray() = default;
  explicit BasicFastArray(int32_t capacity) : pool_(static_cast<size_t>(std::max(1, capacity))) {}
  BasicFastArray(int32_t capacity, int32_t count) : BasicFastArray(capacity) { Resize(count); }
  BasicFastArray(int32_t capacity, std::span<const T> items) : BasicFastArray(capacity) {
    AddRange(items, 0, static_cast<int32_t>(items.size()));
  }

  // Takes the caller's storage over as the backing array (no copy): capacity
  // and count are both its length.
  static BasicFastArray Cast(std::vector<T> items) {
    BasicFastArray array;
    array.pool_ = std::move(items);
    array.count_ = array.Capacity();
    return array;
  }

  // A growable copy holding the same items (the copy of a fixed array grows).
  static BasicFastArray Copy(const BasicFastArray& src) {
    BasicFastArray copy(src.Capacity());
    for (int32_t i = 0; i < src.count_; ++i) copy.Add(src.pool_[i]);
    return copy;
  }
  BasicFastArray Clone() const { return Copy(*this); }

  // The backing array itself; its length is the capacity.
  std::span<T> Pool() { return pool_; }
  std::span<const T> Pool() const { return pool_; }
  std::span<T> ToArray() { return pool_; }
  std::span<const T> ToArray() const { return pool_; }
  int32_t Capacity() const { return static_cast<int32_t>(pool_.size()); }
  int32_t Count() const { return count_; }
  bool Fix() const { return fix_; }
  bool IsReadOnly() const { return false; }

  // Checked against the capacity, not the count: slots past the count can be
  // read and written.
  T& operator[](int32_t idx) {
    CheckSlot(idx);
    return pool_[static_cast<size_t>(idx)];
  }
  const T& operator[](int32_t idx) const {
    CheckSlot(idx);
    return pool_[static_cast<size_t>(idx)];
  }

  void Resize(int32_t count) {
    if (count < 0) Fail<ArgumentOutOfRangeException>(kClassName, "Resize() failed. count:{0}", count);
    if (count > Capacity()) {
      AllocateMore();
      if (Capacity() < count) Reserve(count);
    }
    count_ = count;
  }

  // Enlarges to exactly reserveCount slots; a fixed array is enlarged too.
  void Reserve(int32_t reserveCount) {
    if (Capacity() >= reserveCount) return;
    std::vector<T> grown(static_cast<size_t>(reserveCount));
    std::move(pool_.begin(), pool_.begin() + count_, grown.begin());
    pool_.swap(grown);
  }

  // The growth step: max(32, 2 x count) slots.
  void AllocateMore() {
    if (fix_) Fail<OverflowException>(kClassName, "AllocateMore() failed. capacity:{0}, count:{1}", Capacity(), count_);
    int64_t wanted = std::max<int64_t>(kMinGrowth, int64_t{2} * count_);
    Reserve(static_cast<int32_t>(std::min<int64_t>(wanted, std::numeric_limits<int32_t>::max())));
  }

  void Add(const T& item) {
    if (count_ == Capacity()) {
      T kept = item;  // item may be one of this array's own slots
      AllocateMore();
      pool_[static_cast<size_t>(count_)] = std::move(kept);
    } else {
      pool_[static_cast<size_t>(count_)] = item;
    }
    ++count_;
  }
  void Add(T&& item) {
    if (count_ == Capacity()) {
      T kept = std::move(item);
      AllocateMore();
      pool_[static_cast<size_t>(count_)] = std::move(kept);
    } else {
      pool_[static_cast<size_t>(count_)] = std::move(item);
    }
    ++count_;
  }

  void AddAt(T item, int32_t idx) {
    if (idx < 0 || idx > count_) Fail<ArgumentOutOfRangeException>(kClassName, "AddAt() failed. idx:{0}, count:{1}", idx, count_);
    if (count_ == Capacity()) AllocateMore();
    MoveItems(idx, count_, idx + 1);
    pool_[static_cast<size_t>(idx)] = std::move(item);
    ++count_;
  }
  void Insert(int32_t index, T item) { AddAt(std::move(item), index); }

  // Adds items[start .. start+count) in order. A fixed array without room for
  // all of them fails before adding any.
  void AddRange(std::span<const T> items, int32_t start, int32_t count) {
    if (count <= 0) return;
    CheckSource(items, start, count);
    CheckRoomFor(count);
    for (int32_t k = 0; k < count; ++k) Add(items[static_cast<size_t>(start + k)]);
  }

  void AddAtRange(std::span<const T> items, int32_t idx, int32_t start, int32_t count) {
    if (count <= 0) return;
    CheckSource(items, start, count);
    if (idx < 0 || idx > count_) Fail<ArgumentOutOfRangeException>(kClassName, "AddAt() failed. idx:{0}, count:{1}", idx, count_);
    CheckRoomFor(count);
    for (int32_t k = 0; k < count; ++k) AddAt(items[static_cast<size_t>(start + k)], idx + k);
  }

  // Sets slots idx .. idx+count-1 from the creator, in order, raising the
  // count to idx + count when it is lower. Never grows the array.
  template <class CreatorFn>
  void Fill(int32_t idx, int32_t count, CreatorFn&& creator) {
    if (count <= 0) return;
    if (idx < 0 || int64_t{idx} + count > Capacity())
      Fail<ArgumentOutOfRangeException>(kClassName, "Fill() failed. idx:{0}, count:{1}, capacity:{2}", idx, count, Capacity());
    count_ = std::max(count_, idx + count);
    for (int32_t i = 0; i < count; ++i) pool_[static_cast<size_t>(idx + i)] = creator(idx + i);
  }

  bool Remove(const T& item) {
    int32_t idx = IndexOf(item);
    if (idx == -1) return false;
    RemoveAt(idx);
    return true;
  }

  void RemoveAt(int32_t idx) {
    if (idx < 0 || idx >= count_) Fail<ArgumentOutOfRangeException>(kClassName, "RemoveAt() failed. idx:{0}, count:{1}", idx, count_);
    MoveItems(idx + 1, count_, idx);
    --count_;
    Release(count_, count_ + 1);
  }

  // A negative count, or one reaching past the end, removes to the end.
  void RemoveRange(int32_t startIdx, int32_t count) {
    const int32_t n = count_;
    if (startIdx < 0 || startIdx > n)
      Fail<ArgumentOutOfRangeException>(kClassName, "RemoveRange() failed. start idx:{0}, count:{1}", startIdx, n);
    if (count == 0 || startIdx == n) return;
    const int32_t removed = (count < 0 || count > n - startIdx) ? n - startIdx : count;
    MoveItems(startIdx + removed, n, startIdx);
    count_ = n - removed;
    Release(count_, n);
  }

  // Storage and capacity stay.
  void Clear() {
    Release(0, count_);
    Resize(0);
  }

  // Replaces the storage by capacity empty slots.
  void Purge(int32_t capacity)
    requires(!kValueSlots)
  {
    if (capacity < 1) Fail<InvalidOperationException>(kClassName, "Purge() failed. capacity:{0}", capacity);
    pool_ = std::vector<T>(static_cast<size_t>(capacity));
    count_ = 0;
  }
  void Purge(int32_t capacity, int32_t count)
    requires(!kValueSlots)
  {
    if (capacity < 1) Fail<InvalidOperationException>(kClassName, "Purge() failed. capacity:{0}", capacity);
    std::vector<T> old = std::exchange(pool_, std::vector<T>(static_cast<size_t>(capacity)));
    const int32_t oldCount = std::exchange(count_, 0);
    try {
      Resize(count);
    } catch (...) {
      pool_ = std::move(old);
      count_ = oldCount;
      throw;
    }
  }

  int32_t IndexOf(const T& item) const { return IndexOf(item, 0, count_); }
  int32_t IndexOf(const T& item, int32_t startIdx) const { return IndexOf(item, startIdx, count_ - startIdx); }
  int32_t IndexOf(const T& item, int32_t startIdx, int32_t count) const {
    CheckSearched(item);
    return FindInWindow(Pool(), startIdx, count, false, [&item](const T& slot) { return Equal(slot, item); });
  }

  int32_t LastIndexOf(const T& item) const { return LastIndexOf(item, 0, count_); }
  int32_t LastIndexOf(const T& item, int32_t startIdx) const { return LastIndexOf(item, startIdx, count_ - startIdx); }
  // startIdx is the window's lower end; the scan runs from its top down.
  int32_t LastIndexOf(const T& item, int32_t startIdx, int32_t count) const {
    CheckSearched(item);
    return FindInWindow(Pool(), startIdx, count, true, [&item](const T& slot) { return Equal(slot, item); });
  }

  bool Contains(const T& item) const { return IndexOf(item) != -1; }

  // Index of a matching element in a sorted window, else -1.
  template <class T2, class Comparison>
  int32_t BinarySearch(const T2& item, Comparison&& comparison) const {
    return BinarySearch(0, count_, item, std::forward<Comparison>(comparison));
  }
  template <class T2, class Comparison>
  int32_t BinarySearch(int32_t startIdx, int32_t count, const T2& item, Comparison&& comparison) const {
    return BinarySearchWindow(Pool(), startIdx, count, item, comparison);
  }

  void Reverse() { Reverse(0, count_); }
  void Reverse(int32_t startIdx, int32_t count) { ReverseWindow(Pool(), startIdx, count); }

  // In-place, unstable sort with a three-way comparison (negative, zero or
  // positive); no allocation.
  template <class Comparison>
  void Sort(Comparison&& comparison) {
    Sort(0, count_, std::forward<Comparison>(comparison));
  }
  template <class Comparison>
  void Sort(int32_t startIdx, int32_t count, Comparison&& comparison) {
    SortWindow(Pool(), startIdx, count, comparison);
  }

  // Copies pool[sourceIndex + i] to destination[destinationIndex + i]. The
  // source range is checked against the backing array only, slot by slot.
  void CopyTo(int32_t sourceIndex, std::span<T> destination, int32_t destinationIndex, int32_t count) const {
    const int64_t end = int64_t{destinationIndex} + count;
    if (static_cast<int64_t>(destination.size()) < end)
      Fail<ArgumentOutOfRangeException>(kClassName, "CopyTo() failed. out of range:dest.Length:{0}, end:{1})",
                                        destination.size(), end);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t src = sourceIndex + i;
      const int32_t dst = destinationIndex + i;
      if (src < 0 || src >= Capacity() || dst < 0) throw IndexOutOfRangeException(kIndexOutsideArray);
      destination[static_cast<size_t>(dst)] = pool_[static_cast<size_t>(src)];
    }
  }

  // Copies the items to array[arrayIndex ..]; the slots after them are left alone.
  void CopyTo(std::vector<T>* array, int32_t arrayIndex) const {
    if (array == nullptr) Fail<ArgumentNullException>(kClassName, "CopyTo() failed. array is null");
    CopyTo(std::span<T>(*array), arrayIndex);
  }
  void CopyTo(std::span<T> array, int32_t arrayIndex) const {
    const auto length = static_cast<int64_t>(array.size());
    if (arrayIndex < 0) Fail<ArgumentOutOfRangeException>(kClassName, "CopyTo() failed. arrayIndex is negative:{0}", arrayIndex);
    if (arrayIndex >= length)
      Fail<ArgumentException>(kClassName, "CopyTo() failed. invalid arrayIndex:{0}, array.Length:{1}", arrayIndex, length);
    const int64_t room = length - arrayIndex;
    if (room < count_)
      Fail<ArgumentException>(kClassName, "CopyTo() failed. remain array size:{0}, list.Count:{1}, arrayIndex:{2}, array.Length:{3}",
                              room, count_, arrayIndex, length);
    std::copy(pool_.begin(), pool_.begin() + count_, array.begin() + arrayIndex);
  }

  // A new array of exactly count items from start.
  std::vector<T> Trim(int32_t start, int32_t count) const {
    const int64_t max = int64_t{start} + count;
    if (count_ < max)
      Fail<InvalidOperationException>(kClassName, "Trim() failed. list.count:{0}, start:{1}, count:{2}, max:{3}", count_, start, count, max);
    if (start < 0 || count < 0)
      Fail<ArgumentOutOfRangeException>(kClassName, "Trim() failed. list.count:{0}, start:{1}, count:{2}, max:{3}", count_, start, count, max);
    return std::vector<T>(pool_.begin() + start, pool_.begin() + start + count);
  }

  // Iteration over the items counted when it begins. It reads the current
  // backing array at every step, so a growth is followed and removals neither
  // shorten nor stop it.
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, count_); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, count_); }

 protected:
  void SetFixed() { fix_ = true; }

 private:
  template <bool kConst>
  class Iterator {
    using Owner = std::conditional_t<kConst, const BasicFastArray, BasicFastArray>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<kConst, const T&, T&>;
    using pointer = std::conditional_t<kConst, const T*, T*>;

    Iterator() = default;
    Iterator(Owner* owner, int32_t index) : owner_(owner), index_(index) {}
    reference operator*() const { return (*owner_)[index_]; }
    pointer operator->() const { return &(*owner_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++index_;
      return old;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    Owner* owner_ = nullptr;
    int32_t index_ = 0;
  };

  static bool Equal(const T& element, const T& item) {
    if constexpr (kValueSlots && std::is_floating_point_v<T>) {
      return element == item || (std::isnan(element) && std::isnan(item));
    } else {
      return element == item;
    }
  }

  // A search for the empty reference is a caller error.
  static void CheckSearched([[maybe_unused]] const T& item) {
    if constexpr (!kValueSlots && requires(const T& t) { t == nullptr; }) {
      if (item == nullptr) throw NullReferenceException("Object reference not set to an instance of an object.");
    }
  }

  // Moves the slots [from, to) so that they start at `at`. Value slots are
  // copied (the source slots keep their values); reference slots are moved.
  void MoveItems(int32_t from, int32_t to, int32_t at) {
    auto first = pool_.begin() + from;
    auto last = pool_.begin() + to;
    if (at < from) {
      if constexpr (kValueSlots) {
        std::copy(first, last, pool_.begin() + at);
      } else {
        std::move(first, last, pool_.begin() + at);
      }
    } else if constexpr (kValueSlots) {
      std::copy_backward(first, last, last + (at - from));
    } else {
      std::move_backward(first, last, last + (at - from));
    }
  }
  // Reference slots let go of what they held; value slots keep their values.
  void Release(int32_t from, int32_t to) {
    if constexpr (!kValueSlots) {
      for (int32_t i = from; i < to; ++i) pool_[static_cast<size_t>(i)] = T{};
    }
  }

  void CheckSlot(int32_t idx) const {
    if (idx < 0 || idx >= Capacity()) throw IndexOutOfRangeException(kIndexOutsideArray);
  }
  static void CheckSource(std::span<const T> items, int32_t start, int32_t count) {
    if (start < 0 || int64_t{start} + count > static_cast<int64_t>(items.size()))
      throw IndexOutOfRangeException(kIndexOutsideArray);
  }
  void CheckRoomFor(int32_t count) const {
    if (fix_ && int64_t{count_} + count > Capacity())
      Fail<OverflowException>(kClassName, "AllocateMore() failed. capacity:{0}, count:{1}", Capacity(), count_);
  }

  std::vector<T> pool_;
  int32_t count_ = 0;
  bool fix_ = false;
};

}  // namespace detail

template <class T>
using FastArray = detail::BasicFastArray<T, false>;

// A FastArray whose growth fails with the overflow failure. The count given to
// the constructor may still grow it, since growth is switched off afterwards.
template <class T>
class FixedArray : public FastArray<T> {
 public:
  explicit FixedArray(int32_t capacity) : FastArray<T>(capacity) { this->SetFixed(); }
  FixedArray(int32_t capacity, int32_t count) : FastArray<T>(capacity, count) { this->SetFixed(); }
};

}  // namespace gn::Ext::Collection::AntiGC
