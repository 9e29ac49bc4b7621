/*
 * Draws random numbers from one generator shared by the whole process. It is created at the first
 * draw, or by InitState, and Reset empties it again. Nothing here locks it.
 */
#include "engine/core/random.h"

#include <optional>
#include <random>

#include "engine/time/clock.h"

namespace engine {
namespace {
struct RandomState {
  std::optional<std::mt19937> generator;
};
RandomState& State() {
  static RandomState state;
  return state;
}
std::mt19937& Current() {
  auto& s = State();
  // The clock is consulted at the first draw, not at start-up.
  if (!s.generator) s.generator.emplace(Clock::IsManual() ? Random::kManualSeed : std::random_device{}());
  return *s.generator;
}
}  // namespace

void Random::InitState(uint32_t seed) { State().generator.emplace(seed); }
void Random::Reset() { State().generator.reset(); }

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  // Returns without a draw, so an empty range leaves the sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes its upper end, hence the - 1.
  return std::uniform_int_distribution<int32_t>(minInclusive, maxExclusive - 1)(Current());
}

float Random::Range(float minInclusive, float maxInclusive) {
  // A whole number of 2^24 steps, so that both ends are reachable.
  constexpr uint32_t kSteps = 1u << 24;
  const uint32_t k = std::uniform_int_distribution<uint32_t>(0, kSteps)(Current());
  return minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(k) / static_cast<float>(kSteps));
}

float Random::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Current()); }

}  // namespace engine
