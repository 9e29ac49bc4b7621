#pragma once
// Fills a ranking row's parameters from a weekly, arena or nova-league row:
// place, kind, rank, the reward of the place, emblem and profile pictures,
// the nickname (the player's own on the player's row), the score and the
// leader card through the card model's small-card parameters (the card
// definition's shared picture paths, so a redraw makes no path).

#include <cstdint>
#include <optional>

#include "client/model/protocol_enums.h"
#include "features/league/ranking_item_params.h"

namespace gn {

class Ranking;
class ArenaRanking;
struct GlintnovaLeagueReward;

class RankingViewData {
 public:
  using TYPE = RankingItemParams::TYPE;

  // Without a ranking only `type` is set. With a league class the row takes
  // the weekly reward of its rank in that class, else none.
  static RankingItemParams& GetRankingItemViewData(const Ranking* ranking, int32_t place,
                                                   std::optional<LeagueWeeklyClass> leagueClass, TYPE type,
                                                   RankingItemParams& shared, bool isCardEffectStencil,
                                                   bool is1stEffect, bool sizeRefresh);
  // An arena row: its reward always comes from the arena's rewards.
  static RankingItemParams& GetArenaRankingItemViewData(const ArenaRanking* ranking, int32_t place, TYPE type,
                                                        RankingItemParams& shared, bool isCardEffectStencil,
                                                        bool is1stEffect, bool sizeRefresh);
  // The player's own row of a finished nova-league week: own profile and
  // nickname, the week's leader card, rank, rate and score.
  static RankingItemParams GetNovaRankingItemData(const GlintnovaLeagueReward& reward);
};

}  // namespace gn
