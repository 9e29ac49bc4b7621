#pragma once
// The player's daily and weekly missions (MissionControl) and event missions
// (EventMissionControl), as far as the pushed mission progress needs them: the
// controls keep the latest copy of each mission and give its title when it
// has become claimable.

#include <cstdint>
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
};

class EventMissionControl {
 public:
  // The same for an event mission, titled from the event-mission table.
  static std::string GetTitleAndRefreshMissionInfo(const MissionInfo& info);
  static std::optional<MissionInfo> Find(int16_t code);
  static void Close();
};

}  // namespace gn
