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
  if (!s.generator) s.generator.emplace(Clock::IsManual() ? Random::kManualSeed : std::random_device{}());
  return *s.generator;
}
}  // namespace

void Random::InitState(uint32_t seed) { State().generator.emplace(seed); }
void Random::Reset() { State().generator.reset(); }

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int32_t>(minInclusive, maxExclusive - 1)(Current());
}

float Random::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Current()); }

}  // namespace engine
