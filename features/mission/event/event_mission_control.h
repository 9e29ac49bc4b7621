#pragma once
// The player's event missions, grouped by event: the server's states, each
// with its master-data row, replaced whole by every successful fetch and
// changed one by one by pushed states. Answers which missions an event shows,
// whether an event (or one group of it) has a reward to claim, and whether
// the lobby's event button needs its new mark. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/model/event_records.h"
#include "features/mission/event/event_mission_data_control.h"

namespace gn {

class EventMissionControl {
 public:
  static constexpr const char* CLASSNAME = "EventMissionControl";

  struct Data {
    MissionInfo info;
    EventMissionDataControlData assetData;
    // Without effect; the dormant condition vocabulary calls it.
    void CompletNotice(int32_t /*count*/) const {}
  };
  using List = std::vector<Data>;

  static void Open();
  static void Close();
  static bool IsOpened();

  // On success a new map at once: each state under its table row's event
  // (states of codes without a row are left out with a warning), every list
  // sorted, 1000. On failure the map stays and -1000.
  static void GetEventMissionList(std::function<void(int32_t code)> callback);
  static const List* GetDisplayList(int16_t eventCode);
  // Every event's list, by event code.
  static const std::map<int16_t, List>& Lists();
  // Orders every list by event, group and index, equal keys kept in place.
  static void Sort();
  // A claimable mission of the event in that group (0: any group).
  static bool IsNew(int16_t eventCode, int16_t groupCode);
  // A free premium box, or any claimable event mission.
  static bool IsNewLobby();
  // ChangeMissionInfo, then the mission's title when the state is claimable
  // and its row exists (stored or not), else the empty text.
  static std::string GetTitleAndRefreshMissionInfo(const MissionInfo& info);
  // Replaces the state of the first entry with that progress id in the list
  // of the state's own event code, in place; nothing when there is none.
  static void ChangeMissionInfo(const MissionInfo& info);
  static void CompleteMission(int16_t eventCode, int32_t index);
  // The stored state of a mission code in any list; none when not stored.
  static std::optional<MissionInfo> Find(int16_t code);
};

}  // namespace gn
