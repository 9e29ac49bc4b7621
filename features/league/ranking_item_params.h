#pragma once
// What a ranking row shows: its place and kind, the person's rank, emblem,
// profile, nickname and score, the reward of the place and the person's
// leader card as the small card widget draws it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/asset/records/store_event_records.h"
#include "engine/core/math.h"
#include "features/card/card_view.h"

namespace gn {

struct RankingItemParams {
  enum class TYPE : int32_t { None = 0, My = 1, Promote = 2, Degrade = 3 };
  static constexpr int32_t LOBBY_RANK_NOVA = 1;  // the place of the nova league's rows
  int32_t place = 0;
  TYPE type = TYPE::None;
  bool isTransformRefresh = false;
  std::shared_ptr<const LeagueWeeklyRewardData> rewardInfo;  // none without a class or row
  int32_t rewardQuantity = 0;  // what the place is paid (first place: the class's summed reward)
  std::shared_ptr<const ArenaRewardData> rewardArenaInfo;
  int32_t rank = 0;
  double rate = 0;
  std::string emblemPath, profilePath;
  int16_t specialUserCode = 0;
  std::string nickname;
  int64_t score = 0;
  std::string noRecord;
  CardSmallView::Params cardParams;  // no photo path: no leader card
  std::optional<engine::Color> color;
  bool is1stEffect = false;
};

}  // namespace gn
