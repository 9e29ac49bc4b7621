/*
 * Computes the time from a fixed value or a shift on the wall clock, both guarded by one mutex; a
 * fixed value wins while present.
 */
#include "devserver/server_clock.h"

#include <chrono>

namespace gn::devserver {

int64_t WallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t ServerClock::NowMs() const {
  std::lock_guard lock(mutex_);
  return fixed_ ? *fixed_ : WallClockMs() + shift_;
}

void ServerClock::Set(int64_t ms) {
  std::lock_guard lock(mutex_);
  fixed_ = ms;
}

void ServerClock::Advance(int64_t ms) {
  std::lock_guard lock(mutex_);
  // Repeats the reading instead of calling NowMs, which would lock the non-recursive mutex a
  // second time.
  fixed_ = (fixed_ ? *fixed_ : WallClockMs() + shift_) + ms;
}

void ServerClock::Shift(int64_t ms) {
  std::lock_guard lock(mutex_);
  fixed_.reset();
  shift_ = ms;
}

void ServerClock::UseWallClock() {
  std::lock_guard lock(mutex_);
  fixed_.reset();
  shift_ = 0;
}

bool ServerClock::IsSet() const {
  std::lock_guard lock(mutex_);
  return fixed_.has_value();
}

}  // namespace gn::devserver
