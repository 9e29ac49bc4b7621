#pragma once
// The lobby's attendance flows. AttendanceAssist: on the first visit of a
// server day (its calendar date on the server's wall clock) it asks the
// server and, unless today's reward is taken, opens the monthly calendar,
// where touching today takes the reward; the lobby's button opens the
// calendar without asking. ComebackAttendanceAssist: after the server's
// announcement it fetches the comeback day, whose reward the server takes,
// and shows it. Each calls its caller back exactly once; a second Open
// while one runs first completes the earlier caller with false.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/date_time.h"

namespace gn {

class AttendancePopup;

class AttendanceAssist {
 public:
  // isChanged: this run asked the server because the date changed, or it
  // ended at the already-taken notice.
  static void Open(bool forceUpdate, std::function<void(bool isChanged)> callback);
  static void Close();
  static bool IsOpened();

  static std::string BirthDayTxtFormat(DateTime date);
  static std::string BirthDayMessage(DateTime now);

  // The calendar's callbacks.
  static void OnClickedItem(AttendancePopup& popup, int32_t index, int32_t day);
  static void OnAutoReceive(AttendancePopup& popup);
  static bool NoticeDayChanged(AttendancePopup& popup);
  static bool NoticeMonthChanged(AttendancePopup& popup);
};

class ComebackAttendanceAssist {
 public:
  static void Open(std::function<void()> callback);
  static void Close();
  // Today's comeback day from a grant's tag "name-day": a plain decimal 1
  // to 7 in the second field, else none.
  static std::optional<int32_t> DayOfTag(const std::string& tag);
  // The strip's OK or today's day: takes the shown reward into delivery.
  static void OnClickComeBackItem();
};

}  // namespace gn
