#pragma once
// Asks for a large buffer to be backed by huge pages before it is first
// written. On this kind of machine the page faults of a fresh buffer of tens
// of megabytes cost about a quarter of inflating into it; with huge pages
// they almost vanish. Only the whole huge pages inside the buffer are
// advised; the advice may be ignored, and nothing else changes.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace gn {

inline void AdviseHugePages(void* data, size_t size) {
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  if (size < 2 * kHuge) return;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace gn
