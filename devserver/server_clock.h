#pragma once
// The stand-in server's clock, in milliseconds since the Unix epoch. It runs
// on the wall clock until a test sets it; a set clock stands still and moves
// only when a test advances it, so that day, week and month ends can be
// reached on purpose. Tests in process reach it through DevServer::Clock();
// a server run as its own process with --test-clock offers it at /test/clock.
#include <cstdint>
#include <mutex>
#include <optional>

namespace gn::devserver {

class ServerClock {
 public:
  int64_t NowMs() const;
  // From now on the clock reads `ms` until it is advanced or set again.
  void Set(int64_t ms);
  // Moves the clock by `ms` (a running clock becomes a set one).
  void Advance(int64_t ms);
  // From now on the clock runs on the wall clock moved by `ms`.
  void Shift(int64_t ms);
  // Back to the wall clock.
  void UseWallClock();
  bool IsSet() const;

 private:
  mutable std::mutex mutex_;
  std::optional<int64_t> fixed_;
  int64_t shift_ = 0;
};

// Milliseconds since the Unix epoch, from the wall clock.
int64_t WallClockMs();

}  // namespace gn::devserver
