/*
 * Fills a time window from dates, plain millisecond counts or optional ones. The constructors and
 * the other Set overloads all end in the DateTime form of Set, the one place where an open side is
 * recognised, offsets are applied and fields are written.
 */
#include "foundation/term.h"

#include "foundation/format.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

// An absent count becomes DateNone, which Set turns into an open side; a present 0 is converted
// like any other count.
DateTime MsOrNone(const std::optional<int64_t>& ms) {
  return ms ? TimeExtension::MsToDateTime(*ms) : DateTime::DateNone;
}

}  // namespace

Term::Term(DateTime startAt, DateTime endAt, int32_t clientStartOffsetSeconds, int32_t clientEndOffsetSeconds) {
  Set(startAt, endAt, clientStartOffsetSeconds, clientEndOffsetSeconds);
}

Term::Term(int64_t startAt, int64_t endAt, int32_t clientStartOffsetSeconds, int32_t clientEndOffsetSeconds) {
  Set(startAt, endAt, clientStartOffsetSeconds, clientEndOffsetSeconds);
}

Term::Term(std::optional<int64_t> startAt, std::optional<int64_t> endAt, int32_t clientStartOffsetSeconds,
           int32_t clientEndOffsetSeconds) {
  Set(startAt, endAt, clientStartOffsetSeconds, clientEndOffsetSeconds);
}

void Term::Set(DateTime startAt, DateTime endAt, int32_t clientStartOffsetSeconds, int32_t clientEndOffsetSeconds) {
  // Both ends are computed before either is stored, so a failing offset
  // leaves the window as it was.
  DateTime start = startAt == DateTime::DateNone ? DateTime::MinValue : startAt.AddSeconds(clientStartOffsetSeconds);
  // An open end skips AddSeconds, since a positive offset would push MaxValue out of range. A
  // bounded end of 12:00:00 with offset -5 is stored as 11:59:55.
  DateTime end = endAt == DateTime::DateNone ? DateTime::MaxValue : endAt.AddSeconds(clientEndOffsetSeconds);
  startAt_ = start;
  endAt_ = end;
  // The stored ends already include these offsets; passing both back to Set would shift the window
  // twice.
  clientStartOffsetSeconds_ = clientStartOffsetSeconds;
  clientEndOffsetSeconds_ = clientEndOffsetSeconds;
}

void Term::Set(int64_t startAt, int64_t endAt, int32_t clientStartOffsetSeconds, int32_t clientEndOffsetSeconds) {
  Set(TimeExtension::MsToDateTime(startAt), TimeExtension::MsToDateTime(endAt), clientStartOffsetSeconds,
      clientEndOffsetSeconds);
}

void Term::Set(std::optional<int64_t> startAt, std::optional<int64_t> endAt, int32_t clientStartOffsetSeconds,
               int32_t clientEndOffsetSeconds) {
  Set(MsOrNone(startAt), MsOrNone(endAt), clientStartOffsetSeconds, clientEndOffsetSeconds);
}

std::string Term::ToString() const {
  // The doubled braces are escapes that print as single ones.
  return Format("{{startAt:{0}, endAt:{1}}}", startAt_.ToString(), endAt_.ToString());
}

}  // namespace gn
