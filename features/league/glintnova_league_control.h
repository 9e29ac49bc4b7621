#pragma once
// The nova league, as far as the login chain and the lobby use it: the
// player's rank.

#include <cstdint>
#include <functional>
#include <memory>

#include "features/result/rankings/ranking.h"

namespace gn {

class GlintnovaLeagueControl {
 public:
  struct RankData {
    int64_t Rank = -1;  // from 0; negative without a rank
    double Rate = 0;    // percent
    double TotalScore = 0;
    // The player's own row: the player with the rank and total score; none
    // without a player or a rank.
    std::shared_ptr<const Ranking> GetMyRanking() const;
  };
  // Sends NovaLeague.getRank; keeps the rank, marks the control open and
  // calls back 1000, or the server's code.
  static void GetRank(std::function<void(int32_t code)> callback);
  static const RankData& Rank();
  // The rank must be fetched again: none was fetched yet.
  static bool IsExpired() { return !IsOpened(); }
  // A finished week's reward waits; the stand-in server hands out none.
  static bool IsReceivedReward() { return false; }
  static bool IsOpened();
  static void Close();
};

// The arena: its rank is never asked on this road.
class ArenaControl {
 public:
  // The player's arena row: none, as no ranking is loaded.
  static std::shared_ptr<const ArenaRanking> MyRanking() { return nullptr; }
  // Calls back 1000 at once and sends nothing.
  static void GetRank(std::function<void(int32_t code)> callback);
};

}  // namespace gn
