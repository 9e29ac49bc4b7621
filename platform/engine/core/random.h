#pragma once
// The engine's random source for game code on the main thread. It starts
// from a fixed seed on the manual clock, so a scripted or test run draws the
// same numbers every time, and from the device's entropy on the real clock.
// InitState makes any sequence repeatable.

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Uniform in [minInclusive, maxInclusive]: both ends can be drawn.
  static float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1).
  static float Value();
  // Forgets the sequence: the next draw seeds afresh for the clock in use.
  // The clock calls it whenever it switches between real and manual.
  static void Reset();
  // The seed the manual clock starts from.
  static constexpr uint32_t kManualSeed = 1;
};

}  // namespace engine
