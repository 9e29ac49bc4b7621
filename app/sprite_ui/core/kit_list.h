#pragma once
// The sprite kit's growable list: a backing array with a count. The backing
// array is visible and handed on as it is (its length is the capacity, which
// can exceed the count); the count can be set directly; clearing only sets the
// count to 0 and keeps the array and its contents, so lists refilled every
// frame allocate nothing once they have grown to their largest size.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace gn {

template <class T>
class KitList {
 public:
  KitList() = default;
  explicit KitList(int32_t capacity) : buffer_(static_cast<size_t>(std::max(0, capacity))) {}

  int32_t size() const { return size_; }
  int32_t capacity() const { return static_cast<int32_t>(buffer_.size()); }
  bool empty() const { return size_ == 0; }
  // The whole backing array (capacity items).
  std::span<T> buffer() { return buffer_; }
  std::span<const T> buffer() const { return buffer_; }
  // The first size() items.
  std::span<T> items() { return std::span<T>(buffer_).first(static_cast<size_t>(size_)); }
  std::span<const T> items() const { return std::span<const T>(buffer_).first(static_cast<size_t>(size_)); }

  T& operator[](int32_t i) { return buffer_[static_cast<size_t>(i)]; }
  const T& operator[](int32_t i) const { return buffer_[static_cast<size_t>(i)]; }

  // Sets the count; the array grows when the count exceeds the capacity.
  void SetSize(int32_t n) {
    if (n > capacity()) Grow(n);
    size_ = std::max(0, n);
  }
  void Clear() { size_ = 0; }
  // Enlarges the array to at least `capacity` items, keeping the items.
  void Reserve(int32_t capacity) {
    if (capacity > this->capacity()) buffer_.resize(static_cast<size_t>(capacity));
  }
  void Add(const T& item) {
    if (size_ == capacity()) Grow(size_ + 1);
    buffer_[static_cast<size_t>(size_++)] = item;
  }
  int32_t IndexOf(const T& item) const {
    for (int32_t i = 0; i < size_; ++i)
      if (buffer_[static_cast<size_t>(i)] == item) return i;
    return -1;
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  // Removes the item at i, moving the later ones down; the freed last slot is reset.
  void RemoveAt(int32_t i) {
    if (i < 0 || i >= size_) return;
    std::move(buffer_.begin() + i + 1, buffer_.begin() + size_, buffer_.begin() + i);
    buffer_[static_cast<size_t>(--size_)] = T{};
  }
  bool Remove(const T& item) {
    int32_t i = IndexOf(item);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
  }
  // Releases the items (references are let go) and the count.
  void Release() {
    for (int32_t i = 0; i < size_; ++i) buffer_[static_cast<size_t>(i)] = T{};
    size_ = 0;
  }

 private:
  void Grow(int32_t atLeast) {
    int32_t cap = std::max({atLeast, capacity() * 2, 4});
    buffer_.resize(static_cast<size_t>(cap));
  }
  std::vector<T> buffer_;
  int32_t size_ = 0;
};

}  // namespace gn
