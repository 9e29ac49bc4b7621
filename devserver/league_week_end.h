#pragma once
// The end of a league week on the stand-in server: computed once, at the
// first league call after the week's end, in one transaction: each group's
// final order, every member's new class and reward (granted then and kept as
// the member's claim). Then the claim ("getReward"), the jump-up ("jumpUp"),
// and the headphone gifts of overtaking plays ("takeLeagueGiftAll").

#include <sqlite3.h>

#include <cstdint>

namespace gn::devserver {

class CardModule;
class CommandTable;
class MasterData;
class Rankings;

// Wraps the week's answer (getRank) and the completion (Game.stageComplete)
// already in the table, and adds the claim, the jump-up and the gifts.
void AddLeagueWeekEndCommands(CommandTable& table, const Rankings& rankings, CardModule& cards);

namespace league {

// The slot of place `i` of `count` members: from the top when the class
// promotes, else ending at the last slot.
int32_t SlotOf(int32_t i, int32_t count, int32_t maxCount, int32_t promote);
// The class after a week ended in `slot`.
int32_t UpdatedClass(int32_t leagueClass, int32_t slot, int32_t maxCount, int32_t promote, int32_t degrade);

}  // namespace league
}  // namespace gn::devserver
