#pragma once
// The nova league's week on the stand-in server: seven songs drawn from the
// catalogue per league week and kept, the player's own week (changed songs,
// change counts, scores and plays per day), and the paid song change.

#include <cstdint>

namespace gn::devserver {

class CommandTable;
struct CommandCall;
class MasterData;

// NovaLeague.getWeekPlayMusic, NovaLeague.changeMusic and NovaLeague.getRank.
void AddNovaLeagueCommands(CommandTable& table);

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
