#pragma once
// The event missions of the stand-in server. For each player and each
// running MISSION event of the registry (EventManagementData), one instance
// per EventMissionData row of that event, made at the first call while the
// event runs. Instances live in the missions' table with category 2, so the
// missions' claim command serves both. Once an event has ended its instances
// are neither answered nor claimable.

#include <cstdint>
#include <optional>

#include "devserver/mission_commands.h"

namespace gn::devserver {

// Mission.getEventMissionList, and a Mission.getMissionReward that claims an
// event mission itself and hands every other progressId to the row already
// registered (add after AddMissionCommands). `rewards` is keyed by event
// mission code.
void AddEventMissionCommands(CommandTable& table, MissionRewards rewards);

// Counts a completed play against the player's running event missions
// (EVENT_CLEAR_COUNT for cleared plays meeting the condition) and pushes the
// changed ones with `answer`. Runs inside the completion's transaction.
void AdvanceEventMissionsAfterPlay(const CommandCall& call, int64_t objectId, const MissionPlay& play,
                                   CommandAnswer& answer);

}  // namespace gn::devserver
