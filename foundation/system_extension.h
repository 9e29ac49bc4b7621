#pragma once
// The game's two random sources, in-memory streams, a for-each helper and the
// absent date.
//
// `random` belongs to the main thread and is used without a lock; `randomSafe`
// may be used from any thread, each call holding its lock. Both start seeded
// from the clock; RandomSeed / RandomSeedSafe make a sequence repeatable.

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/memory_stream.h"

namespace gn::Ext {

class SystemExtension {
 public:
  // Tick 0: the absence of a date.
  static constexpr DateTime DateNone = DateTime::DateNone;

  // Replaces the main-thread generator with one seeded by `seed`.
  static void RandomSeed(int32_t seed);
  // Uniform in [min, max); min when min == max; ArgumentError when min > max.
  static int32_t RandomRange(int32_t min, int32_t max);
  // Uniform in [0, 1).
  static double RandomValue();

  // The same on the thread-safe generator.
  static void RandomSeedSafe(int32_t seed);
  static int32_t RandomRangeSafe(int32_t min, int32_t max);
  static double RandomValueSafe();

  // A readable stream over the bytes, fixed in size, positioned at 0.
  static MemoryStream ToStream(std::vector<uint8_t> bytes);
  // A new stream holding the UTF-8 bytes of the text (no byte-order mark), positioned at 0.
  static MemoryStream ToStream(std::string_view str);

  // Calls `action` on every element of `ie` in order.
  template <class Sequence, class Action>
  static void ForEachAction(const Sequence& ie, Action&& action) {
    for (const auto& element : ie) action(element);
  }
};

}  // namespace gn::Ext
