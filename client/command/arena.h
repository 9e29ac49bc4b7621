#pragma once
// The server calls of the arena outside a play (its plays start and complete
// through Game) and of the monthly and comeback attendance.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "client/command/i_command.h"
#include "client/model/arena_records.h"
#include "client/model/event_records.h"
#include "client/model/recent_provide.h"

namespace gn {

class Arena : public ICommand {
 public:
  // The arena's basic data; every member is absent when the answer omits it.
  struct ArenaBasicInfo {
    std::optional<std::vector<ArenaAvgScore>> scoreList;
    std::optional<int64_t> scoreUpdateTime;
    std::optional<bool> isAvailableArena;
    std::optional<int64_t> arenaEndAt;
    std::optional<int32_t> lastLeagueTotalScore;
    std::optional<int32_t> lastLeagueClass;
    std::optional<int32_t> lastLeagueRank;

    GN_JSON_BIND(ArenaBasicInfo) {
      GN_JSON_FIELD(scoreList);
      GN_JSON_FIELD(scoreUpdateTime);
      GN_JSON_FIELD(isAvailableArena);
      GN_JSON_FIELD(arenaEndAt);
      GN_JSON_FIELD(lastLeagueTotalScore);
      GN_JSON_FIELD(lastLeagueClass);
      GN_JSON_FIELD(lastLeagueRank);
    }
  };

  static std::span<const CommandRow> Table();

  // Calls back with no list, whatever the answer holds.
  static Handle enterArena(std::function<void(const Handle&, const std::optional<std::vector<RecentProvide>>&)> callback,
                           int32_t code);
  static Handle getRank(std::function<void(const Handle&, const std::optional<ArenaWeeklyInfo>&)> callback);
  static Handle getArenaReward(std::function<void(const Handle&, const std::optional<ArenaLeagueReward>&)> callback);
  static Handle getDailyMic(std::function<void(const Handle&, const std::optional<DailyMic>&)> callback);
  // Never none: an empty record when nothing could be read.
  static Handle getArenaData(std::function<void(const Handle&, const ArenaBasicInfo&)> callback);
};

class Attendance : public ICommand {
 public:
  struct ComebackResponse {
    std::optional<ComebackStatus> status;
    std::optional<std::vector<RecentProvide>> take;

    GN_JSON_BIND(ComebackResponse) {
      GN_JSON_FIELD(status);
      GN_JSON_FIELD(take);
    }
  };

  static std::span<const CommandRow> Table();

  static Handle getAttendanceInfo(std::function<void(const Handle&, const std::optional<AttendanceInfo>&)> callback);
  static Handle checkAttendance(
      std::function<void(const Handle&, const std::optional<std::vector<RecentProvide>>&)> callback);
  static Handle comebackAttendanceGetAndTake(
      std::function<void(const Handle&, const std::optional<ComebackStatus>&,
                         const std::optional<std::vector<RecentProvide>>&)>
          callback);
};

}  // namespace gn
