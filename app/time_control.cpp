/*
 * Keeps the server's time as an offset from the device's wall clock, so it runs on between
 * synchronisations.
 */
#include "app/time_control.h"

#include "engine/time/clock.h"
#include "foundation/time_extension.h"

namespace gn {

namespace {

struct State {
  bool synchronized = false;
  int64_t offsetMillis = 0;  // server time minus the device's wall clock
};

State& S() {
  static State state;
  return state;
}

}  // namespace

DateTime TimeControl::CurrentTime() {
  if (!S().synchronized) return DateTime::MinValue;
  return TimeExtension::MsToDateTime(engine::Clock::WallMillis() + S().offsetMillis);
}

void TimeControl::SetServerTime(int64_t serverMillis) {
  S().synchronized = true;
  // With server time 5000 and wall clock 3000 the offset is 2000; at wall clock 3500 CurrentTime
  // converts 5500.
  S().offsetMillis = serverMillis - engine::Clock::WallMillis();
}

bool TimeControl::IsSynchronized() { return S().synchronized; }
void TimeControl::Reset() { S() = State{}; }

}  // namespace gn
