#pragma once
// The one clock of the process. It is either real (the monotonic system clock)
// or manual (tests and scripted runs step it). Every time base of the engine and
// of the native libraries reads it, so a manual run is deterministic end to end.

#include <cstdint>

namespace engine {

class Clock {
 public:
  // Switches between the real and the manual clock. The manual clock starts at
  // the current reading, so time never jumps back when switching.
  static void UseManual(bool manual);
  static bool IsManual();

  // Monotonic time since the process started, in microseconds.
  static int64_t NowMicros();
  static int64_t NowMillis() { return NowMicros() / 1000; }
  static double NowSeconds() { return static_cast<double>(NowMicros()) / 1e6; }

  // Steps the manual clock forward; ignored (returns false) on the real clock.
  static bool Advance(int64_t micros);
  static bool AdvanceSeconds(double seconds);

  // Wall-clock time (UTC) in milliseconds since the Unix epoch. On the manual
  // clock it is a fixed start plus the manual elapsed time.
  static int64_t WallMillis();
  // Sets the wall time the manual clock reports now (tests of day changes).
  static void SetManualWallMillis(int64_t millis);
};

}  // namespace engine
