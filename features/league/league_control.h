#pragma once
// The weekly league, as far as the login chain loads it: the player's rank
// and class and the end of the league week.

#include <cstdint>
#include <functional>

#include "client/model/league_records.h"

namespace gn {

class LeagueControl {
 public:
  // Sends LeagueWeekly.getRank; on success keeps the class and the week's end,
  // announces the league and emblem keys and calls back 1000; else the code.
  static void GetRank(std::function<void(int32_t code)> callback);
  static LeagueWeeklyClass LeagueClass();
  static int64_t EndTime();
  static bool IsOpened();
  static void Close();
};

}  // namespace gn
