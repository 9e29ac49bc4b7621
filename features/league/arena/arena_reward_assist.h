#pragma once
// The flows of the arena's result and help screens: the final ranking of a
// finished arena with the taking of its reward, and the arena's help with
// its reward table. Each flow is a single instance and calls back once.

#include <cstdint>
#include <functional>
#include <memory>

#include "features/league/arena/arena_control.h"
#include "features/league/arena/arena_ranking_popups.h"

namespace gn {

class ArenaRewardAssist {
 public:
  using CompleteCallback = std::function<void()>;
  static constexpr const char* kTag = "arenaReward";

  // Asks for the finished arena and shows its ranking; an earlier flow
  // still open is completed first.
  static void Open(CompleteCallback callback);
  static void Close();
  static bool IsOpened();
  static void OpenRankingPopup(std::shared_ptr<const ArenaControl::Reward> reward);
  // The notice of a reward that cannot be taken; a soft restart follows.
  static void OpenExceptionPopup();
  // Any click on the ranking: takes the reward when there is one, else ends.
  static void OnClickedItem(ArenaRankingPopup* popup);
};

class ArenaRewardInfoAssist {
 public:
  using CompleteCallback = std::function<void()>;
  static constexpr const char* kNoData = "ArenaHelpPopup.Params GetParams >> DATA IS NULL!!";
  static constexpr const char* kNoRow = "data 없음. 확인해주세요. > {0}";

  // Opens the help; the callback runs when it closes (at once when it
  // cannot be loaded).
  static void Open(CompleteCallback callback);
  static void Close();
  static bool IsOpened();
  static std::shared_ptr<ArenaHelpPopup::Params> GetParams();
};

}  // namespace gn
