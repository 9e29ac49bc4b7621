#pragma once
// The player's daily and weekly missions (MissionControl) and event missions
// (EventMissionControl), as far as the pushed mission progress needs them: the
// controls keep the latest copy of each mission and give its title when it
// has become claimable.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "client/model/event_records.h"

namespace gn {

class MissionControl {
 public:
  // Replaces the copy of the mission; answers the mission's name when it is
  // claimable (status 1) and known to the mission table, else the empty text.
  static std::string GetTitleAndRefreshMissionInfo(const MissionInfo& info);
  static std::optional<MissionInfo> Find(int16_t code);
  static void Close();
  // Sends Mission.getMissionList; on success keeps the missions, marks the
  // control open and calls back 1000; on failure -1000.
  static void GetMissionList(std::function<void(int32_t code)> callback);
  static bool IsOpened();
};

class EventMissionControl {
 public:
  // The same for an event mission, titled from the event-mission table.
  static std::string GetTitleAndRefreshMissionInfo(const MissionInfo& info);
  static std::optional<MissionInfo> Find(int16_t code);
  static void Close();
  // Sends Mission.getEventMissionList; 1000 on success, else -1000.
  static void GetEventMissionList(std::function<void(int32_t code)> callback);
  static bool IsOpened();
};

}  // namespace gn
