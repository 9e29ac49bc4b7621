#pragma once
// A modulo counter: every Count-th update is a timing.

#include <cstdint>

namespace gn {

class CountTiming {
 public:
  // Count is the period and must not be 0; Current starts at `start`.
  CountTiming(int32_t count, int32_t start) : Count(count), Current(start) {}

  // Adds 1 to Current (wrapping past the largest value) and answers whether
  // it is now a whole multiple of Count. Fails with std::domain_error when
  // Count is 0.
  bool UpdateTiming();
  bool IsTiming() const { return Timing; }
  // Current back to 0; Timing keeps its value.
  void Reset() { Current = 0; }

  int32_t Count;
  int32_t Current;
  bool Timing = false;
};

}  // namespace gn
