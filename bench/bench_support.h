#pragma once
// What every benchmark shares. The test build also runs each benchmark once
// as a test (bench.<file>, with GN_BENCH_SMOKE=1): unoptimised and not timed,
// only to show that it still runs to its end. There a benchmark keeps its
// generated inputs small, runs one repetition and holds no time budget;
// every other check it makes (loads done, allocations, counts) still fails
// it.

#include <cstdint>
#include <cstdlib>

namespace benchsupport {

inline bool Smoke() {
  static const bool smoke = [] {
    const char* value = std::getenv("GN_BENCH_SMOKE");
    return value != nullptr && *value != '\0' && *value != '0';
  }();
  return smoke;
}

// A benchmark's fixed repetitions: one in the test build's run.
inline int64_t Repeats(int64_t count) { return Smoke() ? 1 : count; }

// Whether the run holds the benchmark's time budget (optimised builds only).
inline bool HoldsTimeBudget() {
#ifdef NDEBUG
  return !Smoke();
#else
  return false;
#endif
}

}  // namespace benchsupport
