#pragma once
// The anniversary windows of releases and birthdays. A date has one
// anniversary in each of this year, last year and next year (29 February
// only in leap years); its window runs from D days before it (included) to
// D + 1 days less one second after it (excluded), starting at the date's own
// time of day. The windows are tried in that order and the first that holds
// now gives the matched anniversary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/date_time.h"

namespace gn {

class Anniversary {
 public:
  static bool IsLeapDay(DateTime date);
  static bool IsLeapYear(DateTime date);
  // The date at midnight moved four years forward or back: the stand-in
  // candidate of 29 February in a year without one, whose window never holds.
  static DateTime NextLeapYear(DateTime date);
  static DateTime LastLeapYear(DateTime date);
  // now >= start and now < end.
  static bool BetweenDate(DateTime now, DateTime start, DateTime end);

  // The anniversary of `date` whose window of `days` days holds at `now`;
  // none when no window holds.
  static std::optional<DateTime> Match(DateTime now, DateTime date, int32_t days);
  // The locale text of anniversary periods filled with `date` moved back and
  // forward by `days` days; a move past the calendar's ends stops at them
  // (a song whose release window never held keeps the minimum date).
  static std::string Period(DateTime date, int32_t days);
  static constexpr int32_t kPeriodText = 120806008;

  // A text of exactly "yyyy-MM-dd" that names a real day, at midnight.
  static std::optional<DateTime> ParseDay(std::string_view text);
};

}  // namespace gn
