/*
 * Finds the yearly return of a date whose window holds a given moment, writes such windows as text
 * and parses plain day texts. Match builds three candidate dates and tests each against a
 * half-open range, while Period only shifts a date, stopping at the calendar's ends.
 */
#include "features/select_music/catalogue/anniversary.h"

#include <array>

#include "data/locale_control.h"
#include "foundation/format.h"

namespace gn {
namespace {

// Keeps month, day and time of day, so 29 February may only be given a leap year; Match sees to
// that before calling.
DateTime WithYear(DateTime date, int32_t year) {
  return DateTime(year, date.Month(), date.Day(), date.Hour(), date.Minute(), date.Second());
}

// Year 2 leaves year 1 for the candidate before it, and 9998 leaves 9999 for the one after.
bool InRange(int32_t year) { return year >= 2 && year <= 9998; }

DateTime MoveDays(DateTime date, int32_t days) {
  const int64_t ticks = static_cast<int64_t>(days) * kTicksPerDay;
  // The limit is shifted instead of the date, so the comparison itself cannot run past the tick
  // range.
  if (ticks < 0 && date.Ticks() < DateTime::kMinTicks - ticks) return DateTime::MinValue;
  if (ticks > 0 && date.Ticks() > DateTime::kMaxTicks - ticks) return DateTime::MaxValue;
  return date.AddTicks(ticks);
}

}  // namespace

bool Anniversary::IsLeapDay(DateTime date) { return date.Month() == 2 && date.Day() == 29; }
bool Anniversary::IsLeapYear(DateTime date) { return DateTime::IsLeapYear(date.Year()); }
DateTime Anniversary::NextLeapYear(DateTime date) { return date.Date().AddYears(4); }
DateTime Anniversary::LastLeapYear(DateTime date) { return date.Date().AddYears(-4); }
bool Anniversary::BetweenDate(DateTime now, DateTime start, DateTime end) { return now >= start && now < end; }

std::optional<DateTime> Anniversary::Match(DateTime now, DateTime date, int32_t days) {
  const int32_t year = now.Year();
  // The candidates one year either side need a year the calendar can hold.
  if (!InRange(year)) return std::nullopt;
  const bool leapDay = IsLeapDay(date);
  const std::array<DateTime, 3> candidates = {
      !leapDay || IsLeapYear(now) ? WithYear(date, year) : NextLeapYear(now),
      leapDay ? LastLeapYear(now) : WithYear(date, year - 1),
      leapDay ? NextLeapYear(now) : WithYear(date, year + 1),
  };
  // Where windows overlap, the order decides: this year's candidate wins over last year's and next
  // year's.
  for (const DateTime& candidate : candidates) {
    const DateTime start = candidate.AddDays(-days);
    // With 3 days, 10 May 18:00 gives 7 May 18:00 up to, but not including, 14 May 17:59:59.
    const DateTime end = candidate.AddDays(days + 1).AddSeconds(-1);
    if (BetweenDate(now, start, end)) return candidate;
  }
  return std::nullopt;
}

std::string Anniversary::Period(DateTime date, int32_t days) {
  return Format(LocaleControl::GetString(kPeriodText), MoveDays(date, -days), MoveDays(date, days));
}

std::optional<DateTime> Anniversary::ParseDay(std::string_view text) {
  // The length test comes first, so the fixed positions read below always exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int32_t parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (size_t c = starts[i]; c < starts[i] + lengths[i]; ++c) {
      if (text[c] < '0' || text[c] > '9') return std::nullopt;
      parts[i] = parts[i] * 10 + (text[c] - '0');
    }
  }
  // Year and month are checked before DaysInMonth is asked, which needs a real month; 1997-02-29
  // then fails because 29 exceeds 28.
  if (parts[0] < 1 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 ||
      parts[2] > DateTime::DaysInMonth(parts[0], parts[1]))
    return std::nullopt;
  return DateTime(parts[0], parts[1], parts[2]);
}

}  // namespace gn
