#pragma once
// The nova league's week on the stand-in server: seven songs drawn from the
// catalogue per league week and kept, the player's own week (changed songs,
// change counts, scores and plays per day), the paid song change, and the
// week's end: every player who played ranked by the week's total, rewarded
// by place or percentage from the reward table in one transaction, and the
// reward claimed once.

#include <cstdint>

#include <rapidjson/document.h>

namespace gn::devserver {

class CardModule;
class CommandTable;
struct CommandCall;
class MasterData;
class Rankings;

// NovaLeague.getWeekPlayMusic, changeMusic, getRank and getVintreStageReword.
// The leader cards of the claims come from `rankings`; the rewards are
// granted through the grant module over `cards`.
void AddNovaLeagueCommands(CommandTable& table, const Rankings& rankings, CardModule& cards);

namespace nova {
// The reward row of a place (from 0) with a rate (top x %): the place row
// whose range holds place + 1 (lower bound exclusive), else the percentage
// row with the smallest upper bound at or above the rate; null when none.
const rapidjson::Value* RewardRowOf(const MasterData* master, int64_t place, double rate);
}  // namespace nova

// The player's today of the league week at `at` (Unix ms): the week, the day
// from 1, the day's song and the plays started on it.
struct NovaToday {
  int64_t weekStart = 0;
  int32_t day = 1;
  int32_t music = 0;
  int32_t count = 0;
};
NovaToday NovaTodayOf(const CommandCall& call, int64_t objectId, int64_t at);
// One more play started on the day.
void CountNovaPlay(const CommandCall& call, int64_t objectId, const NovaToday& today);
// A completed play's score on the day of its start; the day keeps its best.
void KeepNovaScore(const CommandCall& call, int64_t objectId, int64_t startedAt, int64_t score);
// The common value's index-th integer; 0 when missing.
int32_t NovaCommonValue(const MasterData* master, int64_t code, int32_t index);

}  // namespace gn::devserver
