/*
 * Checks DateTime and TimeSpan against fixed dates, tick counts and texts, without reading the
 * clock. A table of known tick counts anchors the calendar, then a walk over the whole range
 * compares it with a simple counter that leans on DaysInMonth. The other tests cover the edges:
 * range errors, clamped month ends, rounding, pattern letters and signs.
 */
#include "foundation/date_time.h"

#include <gtest/gtest.h>

#include <vector>

namespace gn {
namespace {

// Ticks are 100 ns units counted from 1 January of year 1. The second row lies 364 days later, and
// 364 x 864,000,000,000 = 314,496,000,000,000. Since 1900 has no 29 February, its 1 March is day
// 60 (31 + 28 + 1), while leap year 2024 ends on day 366.
TEST(DateTime, PartsTicksWeekdayAndDayOfYear) {
  struct Case {
    int32_t y, mo, d, h, mi, s, ms;
    int64_t ticks;
    DayOfWeek weekday;
    int32_t dayOfYear;
  };
  // Expected ticks from an independent calendar.
  std::vector<Case> cases = {
      {1, 1, 1, 0, 0, 0, 0, 0, DayOfWeek::Monday, 1},
      {1, 12, 31, 0, 0, 0, 0, 314496000000000, DayOfWeek::Monday, 365},
      {1900, 3, 1, 0, 0, 0, 0, 599317056000000000, DayOfWeek::Thursday, 60},
      {1970, 1, 1, 0, 0, 0, 0, 621355968000000000, DayOfWeek::Thursday, 1},
      {2000, 2, 29, 23, 59, 59, 999, 630874655999990000, DayOfWeek::Tuesday, 60},
      {2024, 12, 31, 12, 0, 0, 0, 638712432000000000, DayOfWeek::Tuesday, 366},
      {2100, 2, 28, 0, 0, 0, 0, 662430528000000000, DayOfWeek::Sunday, 59},
      {9999, 12, 31, 23, 59, 59, 999, 3155378975999990000, DayOfWeek::Friday, 365},
  };
  for (const auto& c : cases) {
    DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    SCOPED_TRACE(t.ToString("o"));
    EXPECT_EQ(t.Ticks(), c.ticks);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.mo);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
    EXPECT_EQ(t.Millisecond(), c.ms);
    EXPECT_EQ(t.DayOfWeek(), c.weekday);
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(t.Date(), DateTime(c.y, c.mo, c.d));
  }
}

// The 3,652,059 days run from 1 January 1 to 31 December 9999. The counter steps on only after the
// comparison, so y, m and d hold the date expected for day.
TEST(DateTime, EveryDayOfTheRangeMatchesAPlainDayCounter) {
  int32_t y = 1, m = 1, d = 1;
  for (int64_t day = 0; day < 3'652'059; ++day) {
    // Uses the last tick of the day, so a conversion that rounds up would already show the next
    // date. On the final day this is 3,155,378,975,999,999,999, the largest value the walk
    // reaches.
    DateTime t(day * kTicksPerDay + kTicksPerDay - 1);
    if (t.Year() != y || t.Month() != m || t.Day() != d) {
      FAIL() << "day " << day << " reads " << t.ToString("o") << ", expected " << y << "-" << m << "-" << d;
    }
    if (++d > DateTime::DaysInMonth(y, m)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
  // After 31 December 9999 the counter rolls over to 1 January 10000. Any other year means the
  // month lengths do not add up to the day count.
  EXPECT_EQ(y, 10000);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2023));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
}

TEST(DateTime, OutOfRangeIsAnError) {
  EXPECT_THROW(DateTime(2023, 2, 29), TimeRangeError);
  EXPECT_THROW(DateTime(0, 1, 1), TimeRangeError);
  EXPECT_THROW(DateTime(10000, 1, 1), TimeRangeError);
  EXPECT_THROW(DateTime(2023, 13, 1), TimeRangeError);
  EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), TimeRangeError);
  EXPECT_THROW(DateTime(2023, 1, 1, 0, 0, 0, 1000), TimeRangeError);
  EXPECT_THROW(DateTime(-1), TimeRangeError);
  EXPECT_THROW(DateTime(DateTime::kMaxTicks + 1), TimeRangeError);
  EXPECT_THROW(DateTime::MaxValue.AddTicks(1), TimeRangeError);
  EXPECT_THROW(DateTime::MinValue.AddMilliseconds(-1), TimeRangeError);
  // This many days is far beyond what int64_t ticks can hold, so the range has to be judged before
  // the double is converted; the conversion itself would be undefined.
  EXPECT_THROW(DateTime::MinValue.AddDays(1e300), TimeRangeError);
  EXPECT_THROW(DateTime::MaxValue.AddMonths(1), TimeRangeError);
  // TimeSpan::MinValue is -2^63 ticks and +2^63 does not fit in int64_t, so subtracting it here,
  // or negating it below, has to raise the error instead of wrapping.
  EXPECT_THROW(DateTime::MinValue - TimeSpan::MinValue, TimeRangeError);
  EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), TimeRangeError);
  EXPECT_THROW(-TimeSpan::MinValue, TimeRangeError);
}

TEST(DateTime, AddingAndSubtracting) {
  DateTime t(2024, 2, 28, 23, 30, 0);
  EXPECT_EQ(t.AddDays(1), DateTime(2024, 2, 29, 23, 30, 0));
  EXPECT_EQ(t.AddDays(-0.5), DateTime(2024, 2, 28, 11, 30, 0));
  EXPECT_EQ(t.AddHours(1), DateTime(2024, 2, 29, 0, 30, 0));
  EXPECT_EQ(t.AddMinutes(-31), DateTime(2024, 2, 28, 22, 59, 0));
  EXPECT_EQ(t.AddSeconds(5), DateTime(2024, 2, 28, 23, 30, 5));
  EXPECT_EQ(t.AddMilliseconds(1.5), DateTime(2024, 2, 28, 23, 30, 0, 2));  // half away from zero
  // The offset becomes -2 ms, and 23:30:00.000 less 2 ms is 23:29:59.998.
  EXPECT_EQ(t.AddMilliseconds(-1.5), DateTime(2024, 2, 28, 23, 29, 59, 998));
  EXPECT_EQ(t.AddTicks(7).Ticks() - t.Ticks(), 7);
  // Month steps clamp the day to the length of the target month. Going 13 months back from 31
  // March 2024 lands in February 2023, so day 31 becomes 28 and the time stays.
  EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2024, 3, 31, 8, 0, 0).AddMonths(-13), DateTime(2023, 2, 28, 8, 0, 0));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 28), TimeSpan::FromDays(2));
  EXPECT_EQ(t + TimeSpan(1, 0, 0), t.AddHours(1));
  EXPECT_EQ(t - TimeSpan(0, 0, 1), t.AddSeconds(-1));
  EXPECT_LT(t, t.AddTicks(1));
  EXPECT_EQ(t.TimeOfDay(), TimeSpan(23, 30, 0));
  EXPECT_EQ(DateTime::DateNone, DateTime::MinValue);
  EXPECT_EQ(DateTime::DateNone.Ticks(), 0);
}

TEST(DateTime, Patterns) {
  DateTime t(2024, 3, 5, 14, 7, 9, 120);
  struct Case {
    const char* pattern;
    const char* text;
  };
  // A lone letter such as d selects a whole standard format, while %d reads it as a custom pattern
  // and gives the bare day 5. For 120 ms, fff keeps 120 but FFF drops the trailing zero. Quotes
  // and backslashes make letters literal.
  std::vector<Case> cases = {
      {"", "03/05/2024 14:07:09"},
      {"G", "03/05/2024 14:07:09"},
      {"d", "03/05/2024"},
      {"o", "2024-03-05T14:07:09.1200000"},
      {"s", "2024-03-05T14:07:09"},
      {"t", "14:07"},
      {"D", "Tuesday, 05 March 2024"},
      {"yyyy.MM.dd HH:mm", "2024.03.05 14:07"},
      {"y yy yyyyy", "24 24 02024"},
      {"M/d h:m:s tt", "3/5 2:7:9 PM"},
      {"ddd MMM", "Tue Mar"},
      {"ss.fff ss.FFF ss.FFFF", "09.120 09.12 09.12"},
      {"'yyyy' \\d \"MM\"", "yyyy d MM"},
      {"%d", "5"},
  };
  for (const auto& c : cases) EXPECT_EQ(t.ToString(c.pattern), c.text) << c.pattern;
  // With no fraction left to print, the dot before FFF goes too.
  EXPECT_EQ(DateTime(2024, 3, 5, 0, 0, 5).ToString("ss.FFF"), "05");
  EXPECT_EQ(DateTime(2024, 3, 5, 0, 0, 5).ToString("hh tt"), "12 AM");
  EXPECT_EQ(t.ToString(), "03/05/2024 14:07:09");
}

TEST(TimeSpan, ComponentsTotalsAndText) {
  TimeSpan span(1, 2, 3, 4, 5);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93784.005);
  EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(90).TotalMinutes(), 1.5);
  // FromMilliseconds rounds to whole milliseconds, so 2.5 is stored as 3.
  EXPECT_DOUBLE_EQ(TimeSpan::FromMilliseconds(2.5).TotalMilliseconds(), 3);
  EXPECT_EQ(span.ToString(), "1.02:03:04.0050000");
  EXPECT_EQ((-span).ToString(), "-1.02:03:04.0050000");
  // Components of a negative span carry the sign themselves; Duration() removes it.
  EXPECT_EQ((-span).Hours(), -2);
  EXPECT_EQ((-span).Duration(), span);
  EXPECT_EQ(TimeSpan(0, 0, 59).ToString(), "00:00:59");
  // The magnitude has no positive int64_t counterpart, so this text cannot come from simply
  // negating the ticks.
  EXPECT_EQ(TimeSpan::MinValue.ToString(), "-10675199.02:48:05.4775808");
  EXPECT_EQ(TimeSpan(25, 0, 0), TimeSpan::FromDays(1) + TimeSpan::FromHours(1));
}

// For ja-JP the name is the bare month number, while zh-TW adds a suffix. Months 0 and 13 lie just
// outside the range and must return without throwing.
TEST(DateTime, AbbreviatedMonthNamesOfTheTwoCultures) {
  struct Case {
    int32_t month;
    const char* culture;
    std::string name;
  };
  for (const Case& c : std::vector<Case>{{1, "ja-JP", "1"},
                                         {12, "ja-JP", "12"},
                                         {1, "zh-TW", "1月"},
                                         {10, "zh-TW", "10月"},
                                         {3, "", "Mar"},
                                         {0, "ja-JP", ""},
                                         {13, "zh-TW", ""}}) {
    EXPECT_EQ(AbbreviatedMonthName(c.month, c.culture), c.name) << c.month << " " << c.culture;
  }
}

}  // namespace
}  // namespace gn
