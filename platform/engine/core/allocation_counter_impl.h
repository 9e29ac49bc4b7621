#pragma once
// The replacement of the global allocation functions behind
// engine::test::AllocationCounter. Include it in exactly one source file of a
// test executable. Every form of operator new and delete is replaced (plain,
// array, nothrow and aligned), so memory from any form is released by the
// matching form and nothing mixes the library's allocator with ours.

#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/core/test_support.h"

namespace engine::test::detail {
inline thread_local int64_t allocations = 0;
inline thread_local int counters = 0;

inline void* Allocate(std::size_t size, std::size_t alignment = 0) noexcept {
  if (counters > 0) ++allocations;
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* p = nullptr;
  return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}
inline void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
  if (void* p = Allocate(size, alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace engine::test::detail

namespace engine::test {
AllocationCounter::AllocationCounter() : start_(detail::allocations) { ++detail::counters; }
AllocationCounter::~AllocationCounter() { --detail::counters; }
int64_t AllocationCounter::Count() const { return detail::allocations - start_; }
}  // namespace engine::test

// Not inlined, so that an optimiser never pairs the malloc it sees through an
// inlined new with a delete it cannot see.
[[gnu::noinline]] void* operator new(std::size_t size) { return engine::test::detail::AllocateOrThrow(size); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return engine::test::detail::AllocateOrThrow(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return engine::test::detail::Allocate(size); }
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return engine::test::detail::Allocate(size); }
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t a) {
  return engine::test::detail::AllocateOrThrow(size, static_cast<std::size_t>(a));
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t a) {
  return engine::test::detail::AllocateOrThrow(size, static_cast<std::size_t>(a));
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return engine::test::detail::Allocate(size, static_cast<std::size_t>(a));
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return engine::test::detail::Allocate(size, static_cast<std::size_t>(a));
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
