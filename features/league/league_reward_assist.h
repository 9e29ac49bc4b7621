#pragma once
// The finished league week, collected on the next visit to the lobby: the
// group's final ranking, the jump-up offer, the class change, the week's
// reward, then the new week. One flow at a time: opening it again completes
// the earlier caller with false first. Also the two reward tables' flows.

#include <cstdint>
#include <functional>

#include "features/league/ranking_item_params.h"
#include "features/league/league_reward_info_assist.h"
#include "features/league/nova/nova_league_reward_assist.h"

namespace gn {

class LeagueRewardAssist {
 public:
  // Locale and popup-text codes of the flow.
  static constexpr int32_t kPopupJumpUp = 12, kPopupJumpUpUse = 13, kPopupNoTicket = 15;

  // Calls back false at once while the week runs; after its end, true once a
  // reward was shown and the new week loaded, false when none was shown.
  // Every path calls back exactly once.
  static void Open(std::function<void(bool isReward)> callback);
  // Drops the flow; a caller still waiting hears false.
  static void Close();
  static bool IsOpened();

  // The kind of slot i of a finished week's `count` slots.
  static RankingItemParams::TYPE RowKind(int32_t i, bool isMe, int32_t promote, int32_t degrade, int32_t count);
};

}  // namespace gn
