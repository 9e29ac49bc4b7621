#pragma once
// The weekly league, as far as the login chain loads it: the player's rank
// and class and the end of the league week.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/model/league_records.h"
#include "features/result/rankings/ranking.h"

namespace gn {

class LeagueControl {
 public:
  // Sends LeagueWeekly.getRank; on success keeps the class and the week's end,
  // rebuilds the ranking rows, announces the league and emblem keys and calls
  // back 1000; else the code.
  static void GetRank(std::function<void(int32_t code)> callback);
  static LeagueWeeklyClass LeagueClass();
  static int64_t EndTime();
  // The group's rows by Ranking::Compare, ranked 0, 1, 2 ... by position.
  static const std::vector<std::shared_ptr<Ranking>>& RankingList();
  // The player's own row; none before the ranking is loaded or when the
  // player is not in it.
  static std::shared_ptr<const Ranking> MyRanking();
  // The rows of a group, as GetRank builds them.
  static std::vector<std::shared_ptr<Ranking>> MakeRankingList(std::shared_ptr<const LeagueWeeklyInfo> info);
  static bool IsOpened();
  static void Close();
};

}  // namespace gn
