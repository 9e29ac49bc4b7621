#pragma once
// The value twin of FastArray: plain values (numbers, enumerations, records of
// plain fields) stored inline in the exposed backing array, with the same growth
// and the same failures (named FastValueArray). The differences: no slot is ever
// reset (after `Clear` the slots still read their old values), there is no
// `Purge`, and searches compare by value, a floating-point NaN equalling NaN.

#include "foundation/fast_array.h"

namespace gn::Ext::Collection::AntiGC {

template <class T>
using FastValueArray = detail::BasicFastArray<T, true>;

// A FastValueArray whose growth fails with the overflow failure.
template <class T>
class FixedValueArray : public FastValueArray<T> {
 public:
  explicit FixedValueArray(int32_t capacity) : FastValueArray<T>(capacity) { this->SetFixed(); }
  FixedValueArray(int32_t capacity, int32_t count) : FastValueArray<T>(capacity, count) { this->SetFixed(); }
};

}  // namespace gn::Ext::Collection::AntiGC
