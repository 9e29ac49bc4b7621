#pragma once
// The game's time base: server times are milliseconds counted from
// UnixBaseTime, 1970-01-01 09:00:00, so a count since the Unix epoch becomes
// the wall-clock time of UTC+9 whatever the device's own zone is.
//
// All integers are 64-bit; divisions truncate toward zero and products wrap
// on overflow.

#include <cstdint>

#include "foundation/date_time.h"

namespace gn {

class TimeExtension {
 public:
  static const DateTime UnixBaseTime;

  // The device's wall clock now, as a UTC date-time (the engine's wall clock,
  // which tests can set).
  static DateTime UtcNow();

  static int64_t DateTimeToUnixTimeSec(DateTime thiz);
  static int64_t DateTimeToUnixTimeMs(DateTime thiz);
  static int64_t DateTimeToUnixTimeUs(DateTime thiz);

  // The base plus the amount, rounded to whole milliseconds; a result outside
  // the date-time range fails with TimeRangeError.
  static DateTime SecToDateTime(int64_t sec);
  static DateTime MsToDateTime(int64_t ms);
  static DateTime UsToDateTime(int64_t us);

  static int64_t DateTimeTickToSec(int64_t tick) { return tick / kTicksPerSecond; }
  static int64_t DateTimeTickToMs(int64_t tick) { return tick / kTicksPerMillisecond; }
  static int64_t DateTimeTickToUs(int64_t tick) { return tick / kTicksPerMicrosecond; }
  static int64_t SecToDateTimeTick(int64_t sec) { return WrapMul(sec, kTicksPerSecond); }
  static int64_t MsToDateTimeTick(int64_t ms) { return WrapMul(ms, kTicksPerMillisecond); }
  static int64_t UsToDateTimeTick(int64_t us) { return WrapMul(us, kTicksPerMicrosecond); }

  static int64_t SecToMs(int64_t sec) { return WrapMul(sec, 1'000); }
  static int64_t SecToUs(int64_t sec) { return WrapMul(sec, 1'000'000); }
  static int64_t MsToSec(int64_t ms) { return ms / 1'000; }
  static int64_t MsToUs(int64_t ms) { return WrapMul(ms, 1'000); }
  static int64_t UsToSec(int64_t us) { return us / 1'000'000; }
  static int64_t UsToMs(int64_t us) { return us / 1'000; }

 private:
  // Two's-complement product, without the undefined behaviour of signed overflow.
  static int64_t WrapMul(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
  }
};

// 1970-01-01 00:00:00 is tick 621,355,968,000,000,000.
inline constexpr DateTime TimeExtension::UnixBaseTime{621'355'968'000'000'000 + 9 * kTicksPerHour};

}  // namespace gn
