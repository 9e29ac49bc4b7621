#pragma once
// The daily and weekly missions of the stand-in server. Each player gets one
// instance of every daily mission row per daily period (02:00 to 02:00 of the
// server's wall time, UTC+9) and of every weekly row per weekly period (from
// Monday 02:00), made at the first call of the period. The server counts
// their progress itself and pushes every changed instance as
// "updateMissionProgress" with the answer of the call that changed it.

#include <cstdint>
#include <map>
#include <string>

#include "devserver/command_table.h"
#include "devserver/json_text.h"

struct sqlite3;

namespace gn::devserver {

// The reward of a mission row: the grant's kind on the wire and the balance
// it adds to (content/server/mission_rewards.json, keyed by mission code).
struct MissionReward {
  int64_t item = 0;
  std::string balance;
};
using MissionRewards = std::map<int64_t, MissionReward>;

// Reads the reward kinds of the content folder's server files; none when
// the folder is empty or has no such file. A file that cannot be read throws
// std::runtime_error naming it.
MissionRewards LoadMissionRewards(const std::string& contentFolder,
                                  const std::string& fileName = "mission_rewards.json");

// Mission.getMissionList and Mission.getMissionReward.
void AddMissionCommands(CommandTable& table, MissionRewards rewards);

// What a completed play offers the mission counters.
struct MissionPlay {
  int64_t music = 0;
  int64_t group = -1;
  int64_t difficult = 0;
  int64_t sperfect = 0, perfect = 0, good = 0, miss = 0;
  int64_t score = 0;
  bool cleared = false;
};

// Whether a play meets every key of an instance's condition object; a key
// the server does not know never holds. Without "play" only cleared plays count.
bool PlayMeetsCondition(const std::string& condition, const MissionPlay& play);

// Creates the instance table when missing. Event missions share it (and so
// the one progressId space) with category 2.
// One granted mission reward in an answer's "reward" array.
void WriteMissionGrant(JsonText& j, int64_t item, int64_t quantity);

void EnsureMissionSchema(sqlite3* db);

// Counts a completed play against the player's current missions and pushes
// the changed ones with `answer`. Runs inside the completion's transaction.
void AdvanceMissionsAfterPlay(const CommandCall& call, int64_t objectId, const MissionPlay& play,
                              CommandAnswer& answer);

}  // namespace gn::devserver
