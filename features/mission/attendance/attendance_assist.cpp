#include "features/mission/attendance/attendance_assist.h"

#include "app/shell/time_control.h"

namespace gn {
namespace {
int64_t& LastDay() {
  static int64_t day = -1;
  return day;
}
}  // namespace

void AttendanceAssist::Open(bool /*forceUpdate*/, std::function<void(bool)> callback) {
  const int64_t day = TimeControl::CurrentTime().Date().Ticks();
  const bool changed = LastDay() != day;
  LastDay() = day;
  if (callback) callback(changed);
}

void AttendanceAssist::Close() {}
void AttendanceAssist::Reset() { LastDay() = -1; }

void ComebackAttendanceAssist::Open(std::function<void()> callback) {
  if (callback) callback();
}

}  // namespace gn
