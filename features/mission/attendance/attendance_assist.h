#pragma once
// The daily and comeback attendance flows the lobby opens on arrival. The
// daily one counts a new server day (its calendar date on the server's wall
// clock) once; until the attendance popups and their server rows exist
// neither shows anything. Each calls back exactly once.

#include <cstdint>
#include <functional>

namespace gn {

class AttendanceAssist {
 public:
  // Calls back isChanged: true on the first opening of a server day.
  static void Open(bool forceUpdate, std::function<void(bool isChanged)> callback);
  static void Close();
  // Forgets the last day seen (a new run of the process).
  static void Reset();
};

class ComebackAttendanceAssist {
 public:
  static void Open(std::function<void()> callback);
  static void Close() {}
};

}  // namespace gn
