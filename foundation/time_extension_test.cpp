/*
 * Checks the conversions between date-times and counts from the 09:00 base, then the time windows
 * built on that base. Expected values are written out as numbers, so an error made equally in both
 * directions can't hide behind a round trip. The round-trip test then covers the whole date-time
 * range and the failures just beyond its ends. The window tests probe instants on and right beside
 * each end, because both ends belong to the window.
 */
#include "foundation/time_extension.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/term.h"

namespace gn {
namespace {

using TE = TimeExtension;

TEST(TimeExtension, ConversionsAgainstTheBase) {
  EXPECT_EQ(TE::UnixBaseTime, DateTime(1970, 1, 1, 9, 0, 0));
  EXPECT_EQ(TE::MsToDateTime(0), DateTime(1970, 1, 1, 9, 0, 0));
  // Nine hours before the base is midnight, which is why the Unix epoch itself has the count
  // -32,400 in the table below.
  EXPECT_EQ(TE::SecToDateTime(-9 * 3600), DateTime(1970, 1, 1));
  EXPECT_EQ(TE::UsToDateTime(1), TE::UnixBaseTime.AddTicks(10));
  // 2024-01-01 00:00 UTC is 09:00 on the server's wall clock.
  EXPECT_EQ(TE::MsToDateTime(1'704'067'200'000), DateTime(2024, 1, 1, 9, 0, 0));

  struct Case {
    DateTime date;
    int64_t sec, ms, us;
  };
  DateTime oneMsBefore = TE::UnixBaseTime.AddMilliseconds(-1);
  // The large rows are the usual Unix counts less the nine hours: 253,402,300,799 - 32,400 =
  // 253,402,268,399 seconds for the last date. Fifteen ticks are 1.5 microseconds and truncate to
  // 1.
  std::vector<Case> cases = {
      {TE::UnixBaseTime, 0, 0, 0},
      {DateTime(1970, 1, 1), -32'400, -32'400'000, -32'400'000'000},
      {DateTime::DateNone, -62'135'629'200, -62'135'629'200'000, -62'135'629'200'000'000},
      {oneMsBefore, 0, -1, -1'000},  // truncation toward zero
      {TE::UnixBaseTime.AddTicks(15), 0, 0, 1},
      {DateTime::MaxValue, 253'402'268'399, 253'402'268'399'999, 253'402'268'399'999'999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.ToString("o"));
    EXPECT_EQ(TE::DateTimeToUnixTimeSec(c.date), c.sec);
    EXPECT_EQ(TE::DateTimeToUnixTimeMs(c.date), c.ms);
    EXPECT_EQ(TE::DateTimeToUnixTimeUs(c.date), c.us);
  }
}

TEST(TimeExtension, MillisecondsRoundTripOverTheWholeRange) {
  const int64_t first = TE::DateTimeToUnixTimeMs(DateTime::MinValue);
  const int64_t last = TE::DateTimeToUnixTimeMs(DateTime::MaxValue);
  // The stride leaves 919 modulo 1,000, which shares no factor with 1,000, so the loop passes
  // through every millisecond remainder.
  const int64_t stride = 315'537'919;  // about a million steps, not a multiple of a second
  for (int64_t ms = first; ms <= last; ms += stride) {
    ASSERT_EQ(TE::DateTimeToUnixTimeMs(TE::MsToDateTime(ms)), ms);
    // The extra 7 microseconds would be lost if this conversion rounded to whole milliseconds.
    ASSERT_EQ(TE::DateTimeToUnixTimeUs(TE::UsToDateTime(ms * 1000 + 7)), ms * 1000 + 7);
  }
  // The loop starts on the first value but steps over the last without landing on it, so the ends
  // are checked here, with the values on either side of the base.
  for (int64_t ms : {first, last, int64_t{-1}, int64_t{1}}) {
    EXPECT_EQ(TE::DateTimeToUnixTimeMs(TE::MsToDateTime(ms)), ms);
  }
  for (int64_t sec : {first / 1000, last / 1000, int64_t{1'704'067'200}}) {
    EXPECT_EQ(TE::DateTimeToUnixTimeSec(TE::SecToDateTime(sec)), sec);
  }
  EXPECT_THROW(TE::MsToDateTime(first - 1), TimeRangeError);
  EXPECT_THROW(TE::MsToDateTime(last + 1), TimeRangeError);
  EXPECT_THROW(TE::SecToDateTime(INT64_MAX), TimeRangeError);
  // Times 10 this still fits in 64 bits, so the failure comes from the date-time range and not
  // from a wrapped product.
  EXPECT_THROW(TE::UsToDateTime(INT64_MIN / 10), TimeRangeError);
}

TEST(TimeExtension, UnitConversionsTruncateAndWrap) {
  // The exact quotient is -1.9999999; rounding down would give -2, truncation gives -1.
  EXPECT_EQ(TE::DateTimeTickToSec(-19'999'999), -1);
  EXPECT_EQ(TE::DateTimeTickToMs(19'999), 1);
  EXPECT_EQ(TE::DateTimeTickToUs(-19), -1);
  EXPECT_EQ(TE::SecToDateTimeTick(2), 20'000'000);
  EXPECT_EQ(TE::MsToDateTimeTick(-2), -20'000);
  EXPECT_EQ(TE::UsToDateTimeTick(3), 30);
  EXPECT_EQ(TE::SecToMs(3), 3'000);
  EXPECT_EQ(TE::SecToUs(3), 3'000'000);
  EXPECT_EQ(TE::MsToSec(-1'999), -1);
  EXPECT_EQ(TE::MsToUs(3), 3'000);
  EXPECT_EQ(TE::UsToSec(1'999'999), 1);
  EXPECT_EQ(TE::UsToMs(-1'999), -1);
  // The expected product is formed in unsigned arithmetic, as signed overflow is undefined. It
  // wraps to -1,000, because 2^63 * 1,000 is a multiple of 2^64.
  EXPECT_EQ(TE::SecToMs(INT64_MAX), static_cast<int64_t>(static_cast<uint64_t>(INT64_MAX) * 1000u));
}

TEST(Term, WindowsAndTheirEnds) {
  const DateTime base = TE::UnixBaseTime;
  struct Case {
    const char* name;
    Term term;
    bool valid;
    std::vector<std::pair<DateTime, bool>> contains;
  };
  // Integer arguments count milliseconds from the base, so 1000 opens the window one second after
  // it. A missing end leaves that side unbounded, and with both missing the term is invalid yet
  // contains every date tried. In the last case the offsets are seconds: 10:00:00 + 60 opens at
  // 10:01:00, and midnight - 5 closes at 23:59:55.
  std::vector<Case> cases = {
      {"two absent counts",
       Term(std::optional<int64_t>(), std::optional<int64_t>()),
       false,
       {{DateTime::MinValue, true}, {base, true}, {DateTime::MaxValue, true}}},
      {"the base instant",
       Term(int64_t{0}, int64_t{0}),
       true,
       {{base, true}, {base.AddTicks(-1), false}, {base.AddTicks(1), false}}},
      {"open end",
       Term(std::optional<int64_t>(1000), std::nullopt),
       true,
       {{base.AddMilliseconds(999), false}, {base.AddSeconds(1), true}, {DateTime::MaxValue, true}}},
      {"open start",
       Term(DateTime::DateNone, DateTime(2024, 1, 2)),
       true,
       {{DateTime::MinValue, true}, {DateTime(2024, 1, 2), true}, {DateTime(2024, 1, 2).AddTicks(1), false}}},
      {"client offsets",
       Term(DateTime(2024, 1, 1, 10, 0, 0), DateTime(2024, 1, 2), 60, -5),
       true,
       {{DateTime(2024, 1, 1, 10, 0, 30), false},
        {DateTime(2024, 1, 1, 10, 1, 0), true},
        {DateTime(2024, 1, 1, 23, 59, 55), true},
        {DateTime(2024, 1, 1, 23, 59, 56), false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.term.IsValid(), c.valid);
    for (const auto& [date, in] : c.contains) {
      EXPECT_EQ(c.term.Contains(date), in) << date.ToString("o");
      if (!in) {
        // An instant outside the window lies on exactly one side of it, so the two answers must
        // differ.
        EXPECT_NE(c.term.IsFuture(date), c.term.IsOld(date));
      }
    }
  }
}

TEST(Term, SetStoresOffsetsAndPrints) {
  Term term(DateTime(2024, 1, 1, 10, 0, 0), DateTime(2024, 1, 2), 5, -5);
  EXPECT_EQ(term.StartAt(), DateTime(2024, 1, 1, 10, 0, 5));
  EXPECT_EQ(term.EndAt(), DateTime(2024, 1, 1, 23, 59, 55));
  // The accessors return the offsets as passed in, while StartAt and EndAt already include them,
  // applied as seconds.
  EXPECT_EQ(term.ClientStartOffsetMinute(), 5);
  EXPECT_EQ(term.ClientEndOffsetMinute(), -5);
  EXPECT_EQ(term.ToString(), "{startAt:01/01/2024 10:00:05, endAt:01/01/2024 23:59:55}");
  EXPECT_FALSE(Term().IsValid());

  // An offset past the range fails and leaves the window as it was.
  EXPECT_THROW(term.Set(DateTime::MaxValue, DateTime::MaxValue, 1, 0), TimeRangeError);
  EXPECT_EQ(term.StartAt(), DateTime(2024, 1, 1, 10, 0, 5));
  EXPECT_EQ(term.ClientStartOffsetMinute(), 5);
}

}  // namespace
}  // namespace gn
