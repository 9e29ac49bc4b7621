#pragma once
// A time window of notices, store items, events, banners and songs. Both ends
// are included; an end given as DateNone (or an absent millisecond count)
// leaves that side open. The client offsets move the bounded ends, e.g. 5 and
// -5 open the window five seconds late and close it five seconds early.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/date_time.h"

namespace gn {

class Term {
 public:
  // The unbounded window.
  Term() = default;
  Term(DateTime startAt, DateTime endAt, int32_t clientStartOffsetSeconds = 0, int32_t clientEndOffsetSeconds = 0);
  // Millisecond counts of the server's time base; 0 is 1970-01-01 09:00, not "absent".
  Term(int64_t startAt, int64_t endAt, int32_t clientStartOffsetSeconds = 0, int32_t clientEndOffsetSeconds = 0);
  Term(std::optional<int64_t> startAt, std::optional<int64_t> endAt, int32_t clientStartOffsetSeconds = 0,
       int32_t clientEndOffsetSeconds = 0);

  // An offset that moves a bounded end out of the date-time range fails with
  // TimeRangeError.
  void Set(DateTime startAt, DateTime endAt, int32_t clientStartOffsetSeconds = 0, int32_t clientEndOffsetSeconds = 0);
  void Set(int64_t startAt, int64_t endAt, int32_t clientStartOffsetSeconds = 0, int32_t clientEndOffsetSeconds = 0);
  void Set(std::optional<int64_t> startAt, std::optional<int64_t> endAt, int32_t clientStartOffsetSeconds = 0,
           int32_t clientEndOffsetSeconds = 0);

  DateTime StartAt() const { return startAt_; }
  DateTime EndAt() const { return endAt_; }
  // The stored offsets, in seconds despite the names.
  int32_t ClientStartOffsetMinute() const { return clientStartOffsetSeconds_; }
  int32_t ClientEndOffsetMinute() const { return clientEndOffsetSeconds_; }

  bool IsFuture(DateTime date) const { return date < startAt_; }
  bool IsOld(DateTime date) const { return endAt_ < date; }
  bool Contains(DateTime date) const { return !IsFuture(date) && !IsOld(date); }
  // At least one end is bounded.
  bool IsValid() const { return startAt_ != DateTime::MinValue || endAt_ != DateTime::MaxValue; }

  // "{startAt:<start>, endAt:<end>}" with the dates in the general form.
  std::string ToString() const;

 private:
  DateTime startAt_ = DateTime::MinValue;
  DateTime endAt_ = DateTime::MaxValue;
  int32_t clientStartOffsetSeconds_ = 0;
  int32_t clientEndOffsetSeconds_ = 0;
};

}  // namespace gn
