/*
 * Keeps one process-wide pair of 64-bit Mersenne Twister generators, draws integers and doubles
 * from them, and wraps bytes or text in memory streams. The public draws are thin: they pick a
 * generator from the shared state and pass it to the same two helpers, so equal seeds give equal
 * sequences on both. The Safe variants hold the mutex until the result is computed.
 */
#include "foundation/system_extension.h"

#include <chrono>
#include <mutex>
#include <random>

#include "foundation/errors.h"

namespace gn::Ext {
namespace {

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

struct RandomState {
  std::mt19937_64 random{ClockSeed()};
  std::mutex randomSafeLock;
  // The XOR keeps the two seeds apart even when both clock reads return the same tick.
  std::mt19937_64 randomSafe{ClockSeed() ^ 0x9E3779B97F4A7C15ull};
};

RandomState& State() {
  static RandomState state;
  return state;
}

int32_t Range(std::mt19937_64& generator, int32_t min, int32_t max) {
  if (min > max) throw ArgumentError("RandomRange: min is greater than max");
  // Returns without a draw, so the generator does not advance; a span of 0 would make span - 1
  // below wrap round to the largest uint64_t.
  if (min == max) return min;
  // Widened before subtracting: INT32_MIN to INT32_MAX spans 4294967295, which no int32_t holds.
  const uint64_t span = static_cast<uint64_t>(int64_t(max) - int64_t(min));
  // The distribution includes both of its ends, hence span - 1: for -2 and 3 the picks are 0 to 4
  // and the results -2 to 2.
  std::uniform_int_distribution<uint64_t> pick(0, span - 1);
  return static_cast<int32_t>(int64_t(min) + static_cast<int64_t>(pick(generator)));
}

double Value(std::mt19937_64& generator) {
  // 53 random bits: every value is below 1.
  return static_cast<double>(generator() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace

void SystemExtension::RandomSeed(int32_t seed) { State().random.seed(static_cast<uint64_t>(int64_t(seed))); }

int32_t SystemExtension::RandomRange(int32_t min, int32_t max) { return Range(State().random, min, max); }

double SystemExtension::RandomValue() { return Value(State().random); }

void SystemExtension::RandomSeedSafe(int32_t seed) {
  RandomState& s = State();
  std::lock_guard lock(s.randomSafeLock);
  s.randomSafe.seed(static_cast<uint64_t>(int64_t(seed)));
}

int32_t SystemExtension::RandomRangeSafe(int32_t min, int32_t max) {
  RandomState& s = State();
  std::lock_guard lock(s.randomSafeLock);
  return Range(s.randomSafe, min, max);
}

double SystemExtension::RandomValueSafe() {
  RandomState& s = State();
  std::lock_guard lock(s.randomSafeLock);
  return Value(s.randomSafe);
}

MemoryStream SystemExtension::ToStream(std::vector<uint8_t> bytes) { return MemoryStream(std::move(bytes), false); }

MemoryStream SystemExtension::ToStream(std::string_view str) {
  return MemoryStream(std::vector<uint8_t>(str.begin(), str.end()), true);
}

}  // namespace gn::Ext
