#pragma once
// The mission flows the lobby calls: the mission popup (daily, weekly and
// event-category missions, claims) and the refetch with the lobby's new
// mark. Each calls back exactly once, on every path. The event missions'
// flows are EventMissionAssist's.

#include <functional>

#include "features/mission/event/event_management_assist.h"
#include "features/mission/event/event_mission_assist.h"

namespace gn {

class MissionPopup;

class MissionAssist {
 public:
  static bool IsNewMark();
  static void SetIsNewMark(bool value);
  // Opens the popup on the daily tab; calls back once with whether it ended
  // with OK (false when there is no list). A second opening while one runs
  // ends the earlier one with false first.
  static void Open(std::function<void(bool isOk)> callback);
  static void Close();
  static bool IsOpened();
  // The open popup, or null.
  static MissionPopup* ShownPopup();
  // Refetches the daily and weekly missions; the mark follows a success.
  // `callback` may be empty.
  static void GetMissionList(std::function<void()> callback);
};



}  // namespace gn
