#pragma once
// The mission flows the lobby calls: the daily missions' popup and refetch
// with their new mark, the event missions' refetch after a change, and the
// event-mission popup. Until the popups exist they show nothing; each calls
// back exactly once, on every path.

#include <functional>

namespace gn {

class MissionAssist {
 public:
  static bool IsNewMark();
  static void SetIsNewMark(bool value);
  static void Open(std::function<void()> callback);
  // Refetches the daily and weekly missions; `callback` may be empty.
  static void GetMissionList(std::function<void()> callback);
};

class EventMissionAssist {
 public:
  static bool IsChanged();
  static void SetIsChanged(bool value);
  // Clears IsChanged at once, fetches the event missions, calls back.
  static void GetEventMissionList(std::function<void()> callback);
};

class EventManagementAssist {
 public:
  static void Open(std::function<void()> callback, bool notice);
};

}  // namespace gn
