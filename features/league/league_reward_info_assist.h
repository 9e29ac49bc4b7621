#pragma once
// The weekly league's reward table: a total tab listing every class (highest
// first) with last week's average and its bonus line, and one tab per tier
// listing, place by place, the reward of each of the tier's three classes.
// The player's class and place are highlighted. One table at a time: opening
// it again completes the earlier caller with false first.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "features/league/league_reward_info_popup.h"
#include "features/league/league_weekly_reward_control.h"

namespace gn {

class LeagueRewardInfoAssist {
 public:
  enum class TabType : int32_t { Invalid = -1, Total = 0, Bronze = 1, Silver = 2, Gold = 3, Platinum = 4, Master = 5 };
  using CompleteCallback = std::function<void(bool isOk)>;
  using ItemType = WeeklyRewardItems::ItemType;

  // Locale codes of the popup.
  static constexpr int32_t kIcon = 21700213, kTitle = 21700208, kTotalTab = 10600231;
  static constexpr std::array<int32_t, 3> kTotalHeaders = {21700209, 21700210, 21700212};

  // Opens the table on the total tab; calls back once, when it closes, with
  // whether OK closed it (false when it could not open).
  static void Open(CompleteCallback callback);
  // For callers that only wait for the table to close.
  static void Open(std::function<void()> callback);
  // Clears the made rows and drops the table.
  static void Close();
  static bool IsOpened();

  static TabType CurrentTabType();
  static int32_t MaxDetailItemCount();
  // The rows made for a list, in list order.
  static const std::vector<engine::Ref<WeeklyRewardItems>>& Items(ItemType type);
  // How often a list was filled since the table opened.
  static int32_t ListFills();

  // The parameters of a row: a class's total row, or place `grade` of the
  // tier of `leagueClass`. Missing table rows are logged and leave the row
  // (or column) empty.
  static WeeklyRewardItems::Params GetItemParams(ItemType itemType, int16_t leagueClass, int32_t grade);
};

}  // namespace gn
