#include "app/time_control.h"

#include "engine/time/clock.h"

namespace gn {

namespace {

int64_t& Offset() {
  static int64_t offset = 0;
  return offset;
}

}  // namespace

int64_t TimeControl::CurrentTime() { return engine::Clock::WallMillis() + Offset(); }
void TimeControl::SetServerOffset(int64_t millis) { Offset() = millis; }

}  // namespace gn
