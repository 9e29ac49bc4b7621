#pragma once
// Window operations shared by the arrays and the object pool: a window is
// slots[startIdx .. startIdx+count) of a backing array, checked against the
// array's length (its capacity), never against an item count.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/collection_exceptions.h"

namespace gn::Ext::Collection::AntiGC::detail {

inline constexpr const char* kIndexOutsideArray = "Index was outside the bounds of the array.";

inline void CheckWindow(size_t length, int32_t startIdx, int32_t count) {
  if (startIdx < 0 || count < 0 || static_cast<int64_t>(startIdx) + count > static_cast<int64_t>(length))
    throw IndexOutOfRangeException(kIndexOutsideArray);
}

// Index of a matching slot in a sorted window, else -1. The comparison answers
// positive when the key lies after the slot, zero on a match, negative before.
template <class T, class T2, class Comparison>
int32_t BinarySearchWindow(std::span<const T> slots, int32_t startIdx, int32_t count, const T2& item,
                           Comparison& comparison) {
  CheckWindow(slots.size(), startIdx, count);
  while (count > 0) {
    const int32_t half = static_cast<int32_t>(count * 0.5);
    const int32_t mid = startIdx + half;
    const int32_t r = comparison(slots[static_cast<size_t>(mid)], item);
    if (r == 0) return mid;
    if (r > 0) {
      count = startIdx + count - mid - 1;
      startIdx = mid + 1;
    } else {
      count = half;
    }
  }
  return -1;
}

template <class T>
void ReverseWindow(std::span<T> slots, int32_t startIdx, int32_t count) {
  CheckWindow(slots.size(), startIdx, count);
  std::reverse(slots.begin() + startIdx, slots.begin() + startIdx + count);
}

// In-place, unstable sort with a three-way comparison; allocates nothing.
template <class T, class Comparison>
void SortWindow(std::span<T> slots, int32_t startIdx, int32_t count, Comparison& comparison) {
  CheckWindow(slots.size(), startIdx, count);
  std::sort(slots.begin() + startIdx, slots.begin() + startIdx + count,
            [&comparison](const T& x, const T& y) { return comparison(x, y) < 0; });
}

// First (or, from the top, last) index in the window whose slot `matches`.
template <class T, class Match>
int32_t FindInWindow(std::span<const T> slots, int32_t startIdx, int32_t count, bool fromTop, Match&& matches) {
  CheckWindow(slots.size(), startIdx, count);
  if (fromTop) {
    for (int32_t i = startIdx + count - 1; i >= startIdx; --i)
      if (matches(slots[static_cast<size_t>(i)])) return i;
  } else {
    for (int32_t i = startIdx; i < startIdx + count; ++i)
      if (matches(slots[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

}  // namespace gn::Ext::Collection::AntiGC::detail
