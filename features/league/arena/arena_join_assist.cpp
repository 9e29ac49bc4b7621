#include "features/league/arena/arena_join_assist.h"

#include <utility>

#include "app/shell/time_control.h"
#include "client/response_code.h"
#include "features/league/arena/arena_control.h"
#include "features/league/arena/arena_tables.h"
#include "features/league/league_control.h"

namespace gn {
namespace {

ArenaJoinAssist::CompleteEnter& Pending() {
  static ArenaJoinAssist::CompleteEnter pending;
  return pending;
}

void Complete(bool okBtn, int32_t enter, std::optional<ArenaWeeklyClass> arena) {
  if (auto cb = std::exchange(Pending(), nullptr)) cb(okBtn, enter, arena);
  ArenaJoinAssist::Close();
}

}  // namespace

void ArenaJoinAssist::Open(CompleteEnter callback) {
  Close();
  Pending() = std::move(callback);
  Complete(false, CheckArenaJoinResponseCode(), std::nullopt);
}

void ArenaJoinAssist::Close() {
  if (auto cb = std::exchange(Pending(), nullptr)) cb(false, ResponseCode::EXCEPT, std::nullopt);
}

bool ArenaJoinAssist::EndEnterTime() {
  // Moved to the other side: the end may be the minimum date.
  return TimeControl::CurrentTime() + TimeSpan::FromMinutes(-CAN_NOT_ENTER_ARENA_TIME) <= ArenaControl::EndTime();
}

int32_t ArenaJoinAssist::CheckArenaJoinResponseCode() {
  if (!ArenaInfoControl::FindArenaDataOpen(LeagueWeeklyClass::CLASS_M3)) return ResponseCode::ARENA_IS_NOT_PROGRESS;
  if (!EndEnterTime()) return ResponseCode::ARENA_CAN_NOT_ENTER_TIME;
  if (!ArenaControl::LastLeagueWeeklyClass()) return ResponseCode::ARENA_NOT_ENOUGH_LEAGUE_GRADE_TO_JOIN;
  if (ArenaControl::IsAvailableJoinArena()) return ResponseCode::OK;
  const int64_t average = ArenaControl::GetArenaAverageScore(static_cast<int32_t>(LeagueControl::LeagueClass()));
  if (static_cast<int64_t>(ArenaControl::LastLeagueWeeklyTotalScore()) < average)
    return ResponseCode::ARENA_LOW_ENTRY_SCORE;
  return ResponseCode::ARENA_NOT_ENOUGH_LEAGUE_GRADE_TO_JOIN;
}

}  // namespace gn
