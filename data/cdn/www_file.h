#pragma once
// The CDN file loader, as far as the shell uses it: the memory-cache limits,
// the per-frame update, the release of unheld memory-cache entries and the
// stop at close.

#include <cstdint>

namespace gn {

class WWWFile {
 public:
  // Memory-cache limits (entries and bytes), read when the cache is made.
  static int32_t Capacity();
  static void SetCapacity(int32_t entries);
  static int64_t MemoryCapacity();
  static void SetMemoryCapacity(int64_t bytes);

  static void Update();
  static void Terminate();
  static void RemoveUnusedRamCacheAll();

  class Location {
   public:
    static int32_t BuiltInVersion();
    static void SetBuiltInVersion(int32_t version);
  };
};

}  // namespace gn
