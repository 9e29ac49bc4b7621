/*
 * Tests loading tips: NextLoadingTipCode deals codes without repeats within a round, from a range
 * chosen by IsNovaLeaguePlay, and GenerateLoadingTip supplies a shuffled order of indexes.
 */
#include "app/ui/view_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/random.h"

namespace gn {
namespace {

TEST(LoadingTips, EachTipOncePerRoundThenANewRound) {
  // A switch of the kind starts a new round.
  bool nova = true;
  // Reads the local flag by reference, so changing it takes effect on the next draw; the hook is
  // cleared before the flag goes out of scope.
  ViewControl::IsNovaLeaguePlay = [&] { return nova; };
  // One draw of the nova kind makes the change to false below a real switch, so the 16 draws begin
  // a fresh round.
  ViewControl::NextLoadingTipCode();
  nova = false;
  std::set<int32_t> seen;
  for (int i = 0; i < 16; ++i) seen.insert(ViewControl::NextLoadingTipCode());
  ASSERT_EQ(seen.size(), 16u);
  EXPECT_EQ(*seen.begin(), 170103001);
  EXPECT_EQ(*seen.rbegin(), 170103016);
  const int32_t next = ViewControl::NextLoadingTipCode();  // the 17th starts a new round
  EXPECT_TRUE(next >= 170103001 && next <= 170103016);

  nova = true;
  std::set<int32_t> novaTips;
  for (int i = 0; i < 4; ++i) novaTips.insert(ViewControl::NextLoadingTipCode());
  EXPECT_EQ(novaTips, (std::set<int32_t>{171103017, 171103018, 171103019, 171103020}));
  ViewControl::LocaleText = [](int32_t c) { return "tip " + std::to_string(c); };
  nova = false;
  EXPECT_EQ(ViewControl::GetLoadingTip().substr(0, 8), "tip 1701");
  ViewControl::IsNovaLeaguePlay = nullptr;
  ViewControl::LocaleText = nullptr;
}

TEST(LoadingTips, GenerateShufflesEveryIndexOnce) {
  // A count of zero or less gives an empty order.
  EXPECT_TRUE(ViewControl::GenerateLoadingTip(0).empty());
  EXPECT_TRUE(ViewControl::GenerateLoadingTip(-3).empty());
  auto order = ViewControl::GenerateLoadingTip(16);
  auto sorted = order;
  std::sort(sorted.begin(), sorted.end());
  // Sorted, the 16 entries have to be 0 to 15, so none is missing or doubled.
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);

  // Drawn from the engine's seeded source: the same seed, the same order.
  engine::Random::InitState(7);
  order = ViewControl::GenerateLoadingTip(16);
  engine::Random::InitState(7);
  EXPECT_EQ(ViewControl::GenerateLoadingTip(16), order);
}

}  // namespace
}  // namespace gn
