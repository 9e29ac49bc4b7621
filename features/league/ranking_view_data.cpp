/*
 * Turns weekly, arena and nova-league rows into the parameters a ranking row draws. The two list
 * functions write into a buffer owned by the caller: they set the kind, stop if there is no
 * ranking, look up the reward by rank, then run the shared fill and the colour step. A field that
 * a path does not write keeps its earlier value in that buffer. The nova-league function instead
 * builds a temporary ranking for the player, runs the same fill and returns a fresh value.
 */
#include "features/league/ranking_view_data.h"

#include <memory>
#include <utility>

#include "app/ui/view_control.h"
#include "client/model/nova_league_records.h"
#include "features/account/player/user_control.h"
#include "features/card/card_view_data.h"
#include "features/league/arena/arena_tables.h"
#include "features/league/league_weekly_reward_control.h"
#include "features/result/rankings/ranking.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// The steps every ranking row shares; the reward row is the caller's.
template <bool Arena>
void FillRankingRow(const BasicRanking<Arena>& ranking, int32_t place, RankingItemParams::TYPE type,
                    RankingItemParams& p, bool isCardEffectStencil, bool is1stEffect, bool sizeRefresh) {
  p.place = place;
  p.rank = ranking.Rank;
  p.isTransformRefresh = sizeRefresh;
  p.emblemPath = ViewControl::ToEmblemPath(ranking.GetEmblemGroupCode());
  // The player's own row reads nickname and picture from UserControl, so a ranking that carries an
  // older name does not show it. The emblem still comes from the ranking.
  const bool mine = type == RankingItemParams::TYPE::My;
  p.nickname = mine ? UserControl::Nickname() : ranking.Name();
  p.profilePath = ViewControl::ToProfilePath(mine ? UserControl::ProfileCode() : ranking.ProfileCode());
  p.score = ranking.Score;
  // Holding the shared pointer keeps the card alive while its raw pointer is read; without a
  // leader card the pointer is null and no photo path results.
  const Person::CardPtr leader = ranking.CardItem();
  CardViewData::GetSmallCardViewData(leader.get(), nullptr, isCardEffectStencil, p.cardParams);
  p.is1stEffect = is1stEffect;
  p.specialUserCode = ranking.SpecialUserCode();
}

// During a nova-league play league and arena rows take the league's colour;
// otherwise the colour stays as it was.
void ColorRankingRow(RankingItemParams& p) {
  if (GameControl::IsGlintnovaLeague()) p.color = ViewControl::GLINTNOVA_LEAGUE_COLOR;
}

}  // namespace

RankingItemParams& RankingViewData::GetRankingItemViewData(const Ranking* ranking, int32_t place,
                                                           std::optional<LeagueWeeklyClass> leagueClass, TYPE type,
                                                           RankingItemParams& shared, bool isCardEffectStencil,
                                                           bool is1stEffect, bool sizeRefresh) {
  // Set before the null check, so a slot without a ranking still gets its kind.
  shared.type = type;
  if (!ranking) return shared;
  // The reward follows the ranking's rank, not the place argument, which is just displayed.
  const auto* reward = leagueClass ? LeagueWeeklyRewardControl::FindDetailInfo(*leagueClass, ranking->Rank) : nullptr;
  // Written even when nothing is found, so a reused buffer does not keep the previous row's
  // reward.
  shared.rewardInfo = reward ? reward->model : nullptr;
  // For first place this can exceed the quantity of the reward row itself, since it sums the
  // class's rows.
  shared.rewardQuantity = reward ? reward->PlaceQuantity() : 0;
  FillRankingRow(*ranking, place, type, shared, isCardEffectStencil, is1stEffect, sizeRefresh);
  ColorRankingRow(shared);
  return shared;
}

RankingItemParams& RankingViewData::GetArenaRankingItemViewData(const ArenaRanking* ranking, int32_t place, TYPE type,
                                                                RankingItemParams& shared, bool isCardEffectStencil,
                                                                bool is1stEffect, bool sizeRefresh) {
  shared.type = type;
  if (!ranking) return shared;
  const auto* reward = ArenaRewardControl::FindDetailInfo(ranking->Rank);
  // The weekly reward fields are left untouched here.
  shared.rewardArenaInfo = reward ? reward->model : nullptr;
  FillRankingRow(*ranking, place, type, shared, isCardEffectStencil, is1stEffect, sizeRefresh);
  ColorRankingRow(shared);
  return shared;
}

RankingItemParams RankingViewData::GetNovaRankingItemData(const GlintnovaLeagueReward& reward) {
  // The player's own entry: own profile, object id and nickname, the week's
  // leader card; rank and score 0 until the reward's are set below.
  auto own = std::make_shared<GlintnovaLeagueRank::RankInfo>();
  own->profileCode = UserControl::ProfileCode();
  own->objectID = UserControl::ObjectID();
  own->nickname = UserControl::Nickname();
  own->leaderCard = reward.leaderCard;
  own->rank = 0;
  const Ranking ranking(std::move(own));

  RankingItemParams p;
  p.type = TYPE::My;
  // The kind My makes the fill take the player's own name and picture. No reward lookup or colour
  // step follows, so those fields keep their defaults.
  FillRankingRow(ranking, RankingItemParams::LOBBY_RANK_NOVA, p.type, p, false, false, false);
  // These must come after the fill, which has just written the temporary ranking's rank and score
  // of 0.
  p.rank = static_cast<int32_t>(reward.rank);
  p.rate = reward.rate;
  p.score = reward.score;
  return p;
}

}  // namespace gn
