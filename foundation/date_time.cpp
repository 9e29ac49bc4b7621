/*
 * Turns calendar dates into a single tick count and back, and does checked arithmetic and text
 * formatting on that count. Calendar parts are validated and summed into ticks by DateToTicks;
 * Civil reverses this, and the accessors, month arithmetic and formatting all rely on it.
 * Additions of days down to milliseconds share one rounding step and end in AddTicks, which guards
 * the range. Values out of range raise TimeRangeError, while malformed patterns raise
 * std::invalid_argument.
 */
#include "foundation/date_time.h"

#include <cmath>
#include <cstdio>

namespace gn {
namespace {

// Leap days are included: 400 years hold 97 of them, so 400 * 365 + 97 = 146097; a century with 24
// has 36524 days.
constexpr int32_t kDaysPer400Years = 146097;
constexpr int32_t kDaysPer100Years = 36524;
constexpr int32_t kDaysPer4Years = 1461;
constexpr int32_t kDaysPerYear = 365;

// Days before each month, for common and leap years.
constexpr int32_t kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
// The 13th entry is the year's length. It gives December a length by subtraction and ends the
// month search in Civil.
constexpr int32_t kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Indexed by the DayOfWeek value, so Sunday must stay first.
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbreviations[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Whole milliseconds of value * scale, rounded half away from zero; fails when
// the count is not below the limit in magnitude (NaN included).
int64_t RoundedMillis(double value, double scale, double limit) {
  double millis = std::round(value * scale);
  if (!(millis > -limit && millis < limit)) throw TimeRangeError("time amount out of range");
  return static_cast<int64_t>(millis);
}

int64_t DateToTicks(int32_t year, int32_t month, int32_t day) {
  // The year is checked before IsLeapYear and the month before the table is indexed.
  if (year < 1 || year > 9999 || month < 1 || month > 12) throw TimeRangeError("year or month out of range");
  const int32_t* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  if (day < 1 || day > days[month] - days[month - 1]) throw TimeRangeError("day out of range");
  int64_t y = year - 1;
  // Days in the full years before this one, with their leap days, then the days before this date.
  // For 2000-03-01, y is 1999: 729635 + 499 - 19 + 4 + 60 + 0 = 730179.
  int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  return n * kTicksPerDay;
}

// Checks nothing; the caller must have validated the parts. The 64-bit parameters keep the
// products from being computed in 32 bits.
int64_t TimeToTicks(int64_t hour, int64_t minute, int64_t second) {
  return hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond;
}

// digits is a minimum width filled with zeros, not a cut: 5 with width 2 gives "05", and 2024 with
// width 3 stays "2024".
void AppendNumber(std::string& out, int64_t value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", digits, static_cast<long long>(value));
  out += buf;
}

// Length of the run of the same letter at i.
size_t RunLength(std::string_view p, size_t i) {
  size_t n = 1;
  while (i + n < p.size() && p[i + n] == p[i]) ++n;
  return n;
}

// An empty result marks an unknown letter, which ToString turns into an exception. Text in single
// quotes inside these patterns is copied literally.
std::string_view StandardPattern(char c) {
  switch (c) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M': return "MMMM dd";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y': return "yyyy MMMM";
    default: return {};
  }
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int32_t hours, int32_t minutes, int32_t seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
  // Sums of 32-bit parts in milliseconds stay far inside 64 bits; only the
  // step to ticks can overflow.
  int64_t millis = ((static_cast<int64_t>(days) * 3600 * 24 + static_cast<int64_t>(hours) * 3600 +
                     static_cast<int64_t>(minutes) * 60 + seconds) *
                    1000) +
                   milliseconds;
  // Both quotients truncate toward zero, so a count that passes can be multiplied by 10,000
  // without leaving 64 bits.
  if (millis > INT64_MAX / kTicksPerMillisecond || millis < INT64_MIN / kTicksPerMillisecond) {
    throw TimeRangeError("TimeSpan overflow");
  }
  ticks_ = millis * kTicksPerMillisecond;
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  // The limit, 922337203685477, is below 2^53 and therefore exact as a double. Staying strictly
  // under it keeps the product in the next line within 64 bits.
  constexpr double kLimit = static_cast<double>(INT64_MAX / kTicksPerMillisecond);
  return TimeSpan(RoundedMillis(milliseconds, 1, kLimit) * kTicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromMilliseconds(minutes * 60'000); }
TimeSpan TimeSpan::FromHours(double hours) { return FromMilliseconds(hours * 3'600'000); }
TimeSpan TimeSpan::FromDays(double days) { return FromMilliseconds(days * 86'400'000); }

TimeSpan TimeSpan::Duration() const {
  if (ticks_ == INT64_MIN) throw TimeRangeError("TimeSpan.MinValue has no duration");
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator-() const {
  if (ticks_ == INT64_MIN) throw TimeRangeError("TimeSpan.MinValue cannot be negated");
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  int64_t sum = 0;
  // Signed overflow is undefined in C++, so the builtin reports it instead of the sum being tested
  // afterwards.
  if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) throw TimeRangeError("TimeSpan overflow");
  return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t difference = 0;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) throw TimeRangeError("TimeSpan overflow");
  return TimeSpan(difference);
}

std::string TimeSpan::ToString() const {
  std::string out;
  // Work on the magnitude as unsigned so that MinValue prints too.
  uint64_t magnitude = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  if (ticks_ < 0) out.push_back('-');
  uint64_t days = magnitude / kTicksPerDay;
  uint64_t rest = magnitude % kTicksPerDay;
  // Whole days appear only when there are some: 25 hours print as "1.01:00:00", 23 hours as
  // "23:00:00".
  if (days != 0) {
    out += std::to_string(days);
    out.push_back('.');
  }
  AppendNumber(out, static_cast<int64_t>(rest / kTicksPerHour), 2);
  out.push_back(':');
  AppendNumber(out, static_cast<int64_t>(rest / kTicksPerMinute % 60), 2);
  out.push_back(':');
  AppendNumber(out, static_cast<int64_t>(rest / kTicksPerSecond % 60), 2);
  if (uint64_t fraction = rest % kTicksPerSecond; fraction != 0) {
    out.push_back('.');
    // The fraction is a tick count below one second, so it needs all seven places: half a second
    // is 5,000,000 ticks and prints ".5000000".
    AppendNumber(out, static_cast<int64_t>(fraction), 7);
  }
  return out;
}

// ---- DateTime ----

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw TimeRangeError("hour, minute or second out of range");
  }
  if (millisecond < 0 || millisecond > 999) throw TimeRangeError("millisecond out of range");
  // DateToTicks validates the date. The time parts checked above add up to less than a day, so the
  // sum cannot pass kMaxTicks.
  ticks_ = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) + millisecond * kTicksPerMillisecond;
}

bool DateTime::IsLeapYear(int32_t year) {
  if (year < 1 || year > 9999) throw TimeRangeError("year out of range");
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
  if (month < 1 || month > 12) throw TimeRangeError("month out of range");
  // IsLeapYear also does the year check here, by throwing outside 1 to 9999.
  const int32_t* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

// Peels off 400-, 100-, 4- and 1-year blocks from the day number. For 2000-12-31 the number is
// 730484: y400 is 4, leaving 146096; y100 comes to 4 and is held at 3, leaving 36524; y4 is 24,
// leaving 1460; y1 comes to 4 and is held at 3, leaving 365. The year is 1600 + 300 + 96 + 3 + 1 =
// 2000, and day index 365 is December 31.
void DateTime::Civil(int32_t& year, int32_t& month, int32_t& day) const {
  int32_t n = static_cast<int32_t>(ticks_ / kTicksPerDay);
  int32_t y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int32_t y100 = n / kDaysPer100Years;
  if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  int32_t y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int32_t y1 = n / kDaysPerYear;
  if (y1 == 4) y1 = 3;  // the last day of a leap year
  n -= y1 * kDaysPerYear;
  year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  // The fourth year of a group is leap unless it closes a century, and the fourth century's
  // closing year is leap again: 1900 has y4 = 24 and y100 = 2, so it is common.
  bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int32_t* days = leap ? kDaysToMonth366 : kDaysToMonth365;
  // A first guess that the loop can only raise: in a common year, n = 59 starts at month 2, and 59
  // >= days[2] moves it to March 1.
  int32_t m = (n >> 5) + 1;  // never past the right month: no month is shorter than 32 days minus one
  while (n >= days[m]) ++m;
  month = m;
  day = n - days[m - 1] + 1;
}

// Year, Month and Day each repeat the full split, so code here that needs several parts calls
// Civil once instead.
int32_t DateTime::Year() const {
  int32_t y, m, d;
  Civil(y, m, d);
  return y;
}

int32_t DateTime::Month() const {
  int32_t y, m, d;
  Civil(y, m, d);
  return m;
}

int32_t DateTime::Day() const {
  int32_t y, m, d;
  Civil(y, m, d);
  return d;
}

// Day 0 is a Monday, hence the 1 added to match Sunday = 0: 2000-01-01 is day 730119, and 730120 %
// 7 is 6, Saturday. The gn:: is needed because the member function hides the enum's name.
DayOfWeek DateTime::DayOfWeek() const { return static_cast<gn::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7); }

int32_t DateTime::DayOfYear() const {
  int32_t y, m, d;
  Civil(y, m, d);
  const int32_t* days = IsLeapYear(y) ? kDaysToMonth366 : kDaysToMonth365;
  return days[m - 1] + d;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Within the range no sum overflows: the range spans less than 2^62 ticks.
  if (ticks > kMaxTicks - ticks_ || ticks < kMinTicks - ticks_) throw TimeRangeError("DateTime out of range");
  return FromValidTicks(ticks_ + ticks);
}

DateTime DateTime::operator-(TimeSpan span) const {
  // The negation of INT64_MIN does not fit in 64 bits, so it is refused before the sign is
  // changed.
  if (span.Ticks() == INT64_MIN) throw TimeRangeError("DateTime out of range");
  return AddTicks(-span.Ticks());
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
  // The limit is the length of the whole calendar in milliseconds; no move that large could stay
  // in range. AddTicks makes the exact check afterwards.
  constexpr double kLimit = static_cast<double>((kMaxTicks + 1) / kTicksPerMillisecond);
  return AddTicks(RoundedMillis(milliseconds, 1, kLimit) * kTicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double seconds) const { return AddMilliseconds(seconds * 1000); }
DateTime DateTime::AddMinutes(double minutes) const { return AddMilliseconds(minutes * 60'000); }
DateTime DateTime::AddHours(double hours) const { return AddMilliseconds(hours * 3'600'000); }
DateTime DateTime::AddDays(double days) const { return AddMilliseconds(days * 86'400'000); }

DateTime DateTime::AddMonths(int32_t months) const {
  // This bound keeps the 32-bit index below from overflowing.
  if (months < -120'000 || months > 120'000) throw TimeRangeError("months out of range");
  int32_t y, m, d;
  Civil(y, m, d);
  int32_t index = m - 1 + months;  // months from January of year y
  // Integer division truncates toward zero, so negative indexes are shifted to round down. January
  // minus one month has index -1: the year shift is -1 and the new month is -1 + 12 + 1 = 12.
  int32_t yearShift = index >= 0 ? index / 12 : (index - 11) / 12;
  int32_t newYear = y + yearShift;
  int32_t newMonth = index - yearShift * 12 + 1;
  if (newYear < 1 || newYear > 9999) throw TimeRangeError("DateTime out of range");
  int32_t dim = DaysInMonth(newYear, newMonth);
  // January 31 plus one month becomes February 28 or 29; the time of day is added back unchanged.
  if (d > dim) d = dim;
  return FromValidTicks(DateToTicks(newYear, newMonth, d) + ticks_ % kTicksPerDay);
}

DateTime DateTime::AddYears(int32_t years) const {
  // Keeps years * 12 from overflowing and matches the bound in AddMonths. February 29 moved to a
  // common year becomes the 28th.
  if (years < -10'000 || years > 10'000) throw TimeRangeError("years out of range");
  return AddMonths(years * 12);
}

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view pattern) const {
  if (pattern.empty()) pattern = "G";
  // A single letter is looked up as a standard form, so a custom pattern of one letter has to be
  // written with a percent sign, as in "%d".
  if (pattern.size() == 1) {
    std::string_view standard = StandardPattern(pattern[0]);
    if (standard.empty()) throw std::invalid_argument("unknown date-time format");
    pattern = standard;
  }
  int32_t year, month, day;
  Civil(year, month, day);
  int64_t fraction = ticks_ % kTicksPerSecond;
  int32_t hour = Hour();
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    // n is both the repeat count of the letter and the distance to advance; the quote, escape and
    // percent cases replace it with the length they consume.
    size_t n = RunLength(pattern, i);
    switch (c) {
      case 'd':
        if (n <= 2) {
          AppendNumber(out, day, static_cast<int>(n));
        } else {
          out += (n == 3 ? kDayAbbreviations : kDayNames)[static_cast<int>(DayOfWeek())];
        }
        break;
      case 'M':
        if (n <= 2) {
          AppendNumber(out, month, static_cast<int>(n));
        } else {
          out += (n == 3 ? kMonthAbbreviations : kMonthNames)[month - 1];
        }
        break;
      case 'y':
        if (n <= 2) {
          // Two digits of the year at most: 2005 gives "5" for y and "05" for yy.
          AppendNumber(out, year % 100, static_cast<int>(n));
        } else {
          AppendNumber(out, year, static_cast<int>(n));
        }
        break;
      case 'H': AppendNumber(out, hour, static_cast<int>(n < 2 ? n : 2)); break;
      // The 12-hour clock has no zero: hours 0 and 12 both print 12, and 13 prints 1.
      case 'h': AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, static_cast<int>(n < 2 ? n : 2)); break;
      case 'm': AppendNumber(out, Minute(), static_cast<int>(n < 2 ? n : 2)); break;
      case 's': AppendNumber(out, Second(), static_cast<int>(n < 2 ? n : 2)); break;
      case 'f':
      case 'F': {
        if (n > 7) throw std::invalid_argument("too many fraction digits in date-time format");
        int64_t digits = fraction;
        // Drops the places not asked for, without rounding: 1234567 ticks with fff are divided
        // four times and give 123.
        for (size_t k = n; k < 7; ++k) digits /= 10;
        std::string text;
        AppendNumber(text, digits, static_cast<int>(n));
        if (c == 'F') {
          while (!text.empty() && text.back() == '0') text.pop_back();
          // With no digit left, the decimal point before it goes too.
          if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += text;
        break;
      }
      case 't': {
        const char* designator = hour < 12 ? "AM" : "PM";
        out += n == 1 ? std::string(1, designator[0]) : std::string(designator);
        break;
      }
      case 'g': out += "A.D."; break;
      case ':': out.append(n, ':'); break;
      case '/': out.append(n, '/'); break;
      case '\'':
      case '"': {
        // The search begins after the opening quote and treats a backslash as plain text. A pair
        // with nothing between prints nothing, and n then covers both quotes.
        size_t close = pattern.find(c, i + 1);
        if (close == std::string_view::npos) throw std::invalid_argument("unclosed quote in date-time format");
        out.append(pattern.substr(i + 1, close - i - 1));
        n = close - i + 1;
        break;
      }
      case '\\':
        if (i + 1 >= pattern.size()) throw std::invalid_argument("trailing escape in date-time format");
        out.push_back(pattern[i + 1]);
        n = 2;
        break;
      case '%':
        // "%d" and the like: a one-letter custom pattern; the sign itself prints nothing.
        n = 1;
        break;
      default: out.append(n, c); break;
    }
    i += n;
  }
  return out;
}

std::string AbbreviatedMonthName(int32_t month, std::string_view culture) {
  // Returns before the month can index the table or be printed as a number.
  if (month < 1 || month > 12) return {};
  if (culture == "ja-JP") return std::to_string(month);
  if (culture == "zh-TW") return std::to_string(month) + "\u6708";
  return kMonthAbbreviations[month - 1];
}

}  // namespace gn
