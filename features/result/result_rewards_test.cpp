// The result's reward queue through the game's delivery chain: each queued
// kind opens its own popup in the queue's order, the rhythm points last, and
// a kind the play's grants do not hold opens nothing.

#include <gtest/gtest.h>

#include "features/account/player/user_control.h"
#include "features/result/result_neighbours.h"
#include "features/reward/provide_control.h"
#include "features/reward/reward_popup.h"
#include "features/reward/reward_test_support.h"

namespace gn {
namespace {

using Kind = ResultRewardEntry::KIND;
using RT = RewardPopup::TYPE;

class ResultRewardsTest : public rewardtest::RewardWorld {};

TEST_F(ResultRewardsTest, EachQueuedKindOpensItsPopupInOrderAndTheRhythmPointsLast) {
  const int32_t headphones = UserControl::FreeHeadphone(), points = UserControl::FreeRhythmPoint();
  // The play granted rhythm points and play energy, no card.
  Gather({rewardtest::Grant("clearReward", 10, 120), rewardtest::Grant("clearReward", 11, 2)}, "clearReward");
  const ResultNeighbours n = ResultNeighbours::Game();
  std::vector<bool> answers;
  n.openRewards({{Kind::Unlock}, {Kind::Card}, {Kind::Ticket}}, {Kind::Rhythm},
                [&](bool watchAd) { answers.push_back(watchAd); });
  std::vector<RT> shown;
  for (int i = 0; i < 5 && answers.empty(); ++i) {
    Frame(30);
    RewardPopup* pop = Reward();
    ASSERT_NE(pop, nullptr) << "popup " << i;
    shown.push_back(static_cast<RewardPopup::Params*>(pop->GetParam())->type);
    pop->OnOk();
    Frame();
  }
  EXPECT_EQ(shown, (std::vector<RT>{RT::Unlock, RT::Headphone, RT::RhythmPoint}));
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(UserControl::FreeHeadphone(), headphones + 2);
  EXPECT_EQ(UserControl::FreeRhythmPoint(), points + 120);
}

}  // namespace
}  // namespace gn
