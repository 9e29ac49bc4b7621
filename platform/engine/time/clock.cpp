/*
 * Serves one process-wide time from a single state built on first use, read either from the steady
 * clock or from a counter that callers step. A flag in that state picks the source for both the
 * monotonic and the wall readings. Going manual seeds the counter from the real reading, and going
 * back turns any lead of the counter into an offset, so a switch does not turn time back.
 */
#include "engine/time/clock.h"

#include <atomic>
#include <chrono>

#include "engine/core/random.h"

namespace engine {
namespace {

using Steady = std::chrono::steady_clock;
using System = std::chrono::system_clock;

struct ClockState {
  Steady::time_point origin = Steady::now();
  std::atomic<bool> manual{false};
  std::atomic<int64_t> manualMicros{0};
  // Wall time at manual-clock reading 0.
  std::atomic<int64_t> manualWallBase{0};
  // Added to the steady clock so that leaving the manual clock never moves
  // time back.
  std::atomic<int64_t> realOffset{0};
};

ClockState& State() {
  static ClockState state;
  return state;
}

int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - State().origin).count();
}

int64_t RealMicros() { return SteadyMicros() + State().realOffset.load(); }

int64_t RealWallMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(System::now().time_since_epoch()).count();
}

}  // namespace

void Clock::UseManual(bool manual) {
  auto& state = State();
  if (manual == state.manual.load()) return;
  Random::Reset();  // each run on the manual clock draws the same numbers
  if (manual) {
    // With now at 5,000,000 microseconds and the wall at 900,000 ms, the base becomes 895,000, so
    // the first manual wall reading is 900,000 again.
    int64_t now = RealMicros();
    state.manualMicros.store(now);
    state.manualWallBase.store(RealWallMillis() - now / 1000);
  } else {
    int64_t ahead = state.manualMicros.load() - RealMicros();
    // Manual at 9 s against real at 7 s adds 2 s; a real clock already ahead needs no correction.
    if (ahead > 0) state.realOffset.fetch_add(ahead);
  }
  // Stored last, so a reader that sees the flag on also finds the reading and wall base in place.
  state.manual.store(manual);
}

bool Clock::IsManual() { return State().manual.load(); }

int64_t Clock::NowMicros() {
  auto& state = State();
  return state.manual.load() ? state.manualMicros.load() : RealMicros();
}

bool Clock::Advance(int64_t micros) {
  auto& state = State();
  if (!state.manual.load() || micros < 0) return false;
  state.manualMicros.fetch_add(micros);
  return true;
}

// The added half rounds to the nearest microsecond; plain truncation would lose one when the
// product lands just below a whole number.
bool Clock::AdvanceSeconds(double seconds) { return Advance(static_cast<int64_t>(seconds * 1e6 + 0.5)); }

int64_t Clock::WallMillis() {
  auto& state = State();
  if (!state.manual.load()) return RealWallMillis();
  return state.manualWallBase.load() + state.manualMicros.load() / 1000;
}

void Clock::SetManualWallMillis(int64_t millis) {
  auto& state = State();
  // Takes off the time already elapsed, so WallMillis returns exactly millis until the next step.
  state.manualWallBase.store(millis - state.manualMicros.load() / 1000);
}

}  // namespace engine
