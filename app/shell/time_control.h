#pragma once
// The server-synchronised clock: the server time of the last answer plus the
// time passed since on the monotonic clock. Until the request client is wired
// in, a synchronisation is answered at the next frame with the device's wall
// clock as the server's time.

#include <cstdint>
#include <functional>

#include "foundation/date_time.h"

namespace gn {

class TimeControl {
 public:
  static void Open(std::function<void(bool succeed)> callback);
  static void Close();
  static bool IsOpened();
  static bool IsSynced();
  // Starts a synchronisation; the clock reads as unsynchronised until it is
  // answered. Only the answer of the latest one counts.
  static void Refresh(std::function<void(bool succeed)> callback, bool isNetworkTest);
  static int32_t RefreshGeneration();
  // Takes a server time (Unix milliseconds) answered now as the clock's base.
  static void SetServerTime(int64_t serverMillis);
  static bool IsSynchronized() { return IsSynced(); }
  // Back to the start state: closed, unsynchronised, nothing pending.
  static void Reset();

  // First thing in every frame: advances the frame counter (and delivers a
  // pending answer).
  static void Update();
  static uint64_t Frame();

  // Server time now; the minimum date (-1 ms) when not synchronised.
  static DateTime CurrentTime();
  static int64_t CurrentTimeMs();
  // Server time by the monotonic clock, and by the device's wall clock.
  static DateTime RealTime();
  static DateTime RealTimeBySystem();

  // The device's wall clock (UTC) now, as a date.
  static DateTime DeviceUtcNow();
};

}  // namespace gn
