#pragma once
// The nova league's reward table flow, and the finished week's reward as the
// lobby runs it: the player's own row, then the granted rewards.

#include <cstdint>
#include <functional>

namespace gn {

class NovaLeagueRewardAssist {
 public:
  // Shows the reward table; calls back once with whether OK closed it (any
  // close, a popup that cannot load too). Opening it again completes the
  // earlier caller with false first.
  static void Open(std::function<void(bool isOk)> callback);
  static void Close();
};

class NovaLeagueWeekReward {
 public:
  // Claims the finished week (GlintnovaLeagueControl::GetReward); on 1000
  // shows the own row, registers the cards, delivers the grants and calls
  // back 1000 when the reward popups end; else calls back the code.
  static void Open(std::function<void(int32_t code)> callback);
};

}  // namespace gn
