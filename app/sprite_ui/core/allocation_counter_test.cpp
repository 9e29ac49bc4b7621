// The app test executable's replacement of operator new, behind
// engine::test::AllocationCounter (engine/core/test_support.h). One per test
// executable: every test of app/ counts allocations through that counter.

#include <cstdlib>
#include <new>

#include "engine/core/test_support.h"

namespace {
thread_local int64_t allocations = 0;
thread_local int counters = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counters > 0) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine::test {
AllocationCounter::AllocationCounter() : start_(allocations) { ++counters; }
AllocationCounter::~AllocationCounter() { --counters; }
int64_t AllocationCounter::Count() const { return allocations - start_; }
}  // namespace engine::test
