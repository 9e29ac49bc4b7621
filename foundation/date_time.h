#pragma once
// The calendar: a date-time value and a time span, both counted in ticks of
// 100 nanoseconds. A DateTime counts from 0001-01-01 00:00:00 of the proleptic
// Gregorian calendar and carries no time zone; its range is tick 0 (MinValue)
// to 9999-12-31 23:59:59.9999999 (MaxValue). Tick 0 is also DateNone, which
// the game uses for "no date".

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gn {

// A date, time or span outside its range, or a span that overflows.
class TimeRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

enum class DayOfWeek : int32_t {
  Sunday = 0,
  Monday = 1,
  Tuesday = 2,
  Wednesday = 3,
  Thursday = 4,
  Friday = 5,
  Saturday = 6,
};

inline constexpr int64_t kTicksPerMicrosecond = 10;
inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

class TimeSpan {
 public:
  static const TimeSpan Zero;
  static const TimeSpan MinValue;
  static const TimeSpan MaxValue;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  TimeSpan(int32_t hours, int32_t minutes, int32_t seconds);
  TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0);

  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  // These round the amount to whole milliseconds, half away from zero.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);

  constexpr int64_t Ticks() const { return ticks_; }
  // Components; each has the sign of the span.
  constexpr int32_t Days() const { return static_cast<int32_t>(ticks_ / kTicksPerDay); }
  constexpr int32_t Hours() const { return static_cast<int32_t>(ticks_ / kTicksPerHour % 24); }
  constexpr int32_t Minutes() const { return static_cast<int32_t>(ticks_ / kTicksPerMinute % 60); }
  constexpr int32_t Seconds() const { return static_cast<int32_t>(ticks_ / kTicksPerSecond % 60); }
  constexpr int32_t Milliseconds() const { return static_cast<int32_t>(ticks_ / kTicksPerMillisecond % 1000); }
  // Totals, with the fraction.
  double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

  // The absolute value; fails for MinValue, which has none.
  TimeSpan Duration() const;
  TimeSpan operator-() const;
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "[-][d.]hh:mm:ss[.fffffff]".
  std::string ToString() const;

 private:
  int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

class DateTime {
 public:
  static constexpr int64_t kMinTicks = 0;
  static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31 23:59:59.9999999

  static const DateTime MinValue;
  static const DateTime MaxValue;
  // Tick 0: the absence of a date.
  static const DateTime DateNone;

  constexpr DateTime() = default;
  // Fails with TimeRangeError outside [kMinTicks, kMaxTicks].
  constexpr explicit DateTime(int64_t ticks) : ticks_(CheckTicks(ticks)) {}
  // From calendar parts; fails with TimeRangeError for a part out of range.
  DateTime(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0,
           int32_t millisecond = 0);

  static bool IsLeapYear(int32_t year);
  static int32_t DaysInMonth(int32_t year, int32_t month);

  constexpr int64_t Ticks() const { return ticks_; }
  int32_t Year() const;
  int32_t Month() const;  // 1 to 12
  int32_t Day() const;    // 1 to 31
  constexpr int32_t Hour() const { return static_cast<int32_t>(ticks_ / kTicksPerHour % 24); }
  constexpr int32_t Minute() const { return static_cast<int32_t>(ticks_ / kTicksPerMinute % 60); }
  constexpr int32_t Second() const { return static_cast<int32_t>(ticks_ / kTicksPerSecond % 60); }
  constexpr int32_t Millisecond() const { return static_cast<int32_t>(ticks_ / kTicksPerMillisecond % 1000); }
  gn::DayOfWeek DayOfWeek() const;  // 0001-01-01 was a Monday
  int32_t DayOfYear() const;        // 1 to 366
  // Midnight of the same day.
  constexpr DateTime Date() const { return FromValidTicks(ticks_ - ticks_ % kTicksPerDay); }
  constexpr TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % kTicksPerDay); }

  // Every Add fails with TimeRangeError when the result leaves the range.
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddTicks(int64_t ticks) const;
  // These round the amount to whole milliseconds, half away from zero.
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  // Calendar months and years; the day is cut to the length of the new month.
  DateTime AddMonths(int32_t months) const;
  DateTime AddYears(int32_t years) const;

  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const;
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
  constexpr auto operator<=>(const DateTime&) const = default;

  // The invariant general form "MM/dd/yyyy HH:mm:ss".
  std::string ToString() const;
  // Invariant-culture date and time patterns: the one-letter standard forms
  // d D f F g G m M o O s t T u y Y, or custom patterns of d dd ddd dddd,
  // M MM MMM MMMM, y yy yyy yyyy, h hh H HH, m mm, s ss, f..fffffff,
  // F..FFFFFFF, t tt, g, ':' '/', quoted literals and '\' escapes.
  std::string ToString(std::string_view pattern) const;

 private:
  static constexpr int64_t CheckTicks(int64_t ticks) {
    if (ticks < kMinTicks || ticks > kMaxTicks) throw TimeRangeError("DateTime ticks out of range");
    return ticks;
  }
  static constexpr DateTime FromValidTicks(int64_t ticks) {
    DateTime d;
    d.ticks_ = ticks;
    return d;
  }
  // Year, month and day of the value.
  void Civil(int32_t& year, int32_t& month, int32_t& day) const;

  int64_t ticks_ = 0;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::kMaxTicks};
inline constexpr DateTime DateTime::DateNone{};

// The abbreviated name of month 1..12 in a culture: "ja-JP" ("1" .. "12"),
// "zh-TW" ("1月" .. "12月"), any other the invariant culture's ("Jan" ..);
// empty for a month outside 1..12.
std::string AbbreviatedMonthName(int32_t month, std::string_view culture);

}  // namespace gn
