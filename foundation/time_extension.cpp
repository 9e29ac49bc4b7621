#include "foundation/time_extension.h"

#include "engine/time/clock.h"

namespace gn {

int64_t TimeExtension::DateTimeToUnixTimeSec(DateTime thiz) {
  return (thiz.Ticks() - UnixBaseTime.Ticks()) / kTicksPerSecond;
}

int64_t TimeExtension::DateTimeToUnixTimeMs(DateTime thiz) {
  return (thiz.Ticks() - UnixBaseTime.Ticks()) / kTicksPerMillisecond;
}

int64_t TimeExtension::DateTimeToUnixTimeUs(DateTime thiz) {
  return (thiz.Ticks() - UnixBaseTime.Ticks()) / kTicksPerMicrosecond;
}

// The amounts go through a double, which is exact below 2^53 milliseconds:
// the whole date-time range is about 3.2e14 milliseconds.
DateTime TimeExtension::SecToDateTime(int64_t sec) { return UnixBaseTime.AddSeconds(static_cast<double>(sec)); }

DateTime TimeExtension::MsToDateTime(int64_t ms) { return UnixBaseTime.AddMilliseconds(static_cast<double>(ms)); }

DateTime TimeExtension::UsToDateTime(int64_t us) { return UnixBaseTime.AddTicks(UsToDateTimeTick(us)); }

DateTime TimeExtension::UtcNow() {
  static const int64_t epochTicks = DateTime(1970, 1, 1).Ticks();
  return DateTime(epochTicks + engine::Clock::WallMillis() * kTicksPerMillisecond);
}

}  // namespace gn
