/*
 * One process-wide flag, false until Open is first called, stands behind all three calls through a
 * function-local static.
 */
#include "features/mission/attendance_system_control.h"

namespace gn {
namespace {
bool& Opened() {
  static bool opened = false;
  return opened;
}
}  // namespace

void AttendanceSystemControl::Open() { Opened() = true; }
void AttendanceSystemControl::Close() { Opened() = false; }
bool AttendanceSystemControl::IsOpened() { return Opened(); }

}  // namespace gn
