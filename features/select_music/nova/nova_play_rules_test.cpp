// The nova league's play rules: free plays on the start button, the paid
// price steps, the energy a free play needs, the fee currency, the league
// box texts and the closing minutes of a day's song change.

#include "features/select_music/nova/nova_play_rules.h"

#include <gtest/gtest.h>

#include "data/asset/asset_control.h"
#include "data/common_control.h"
#include "data/storage/storage.h"
#include "features/lobby/lobby_scene.h"

namespace gn {
namespace {

NovaPlayRules Rules(int32_t freeCount, std::vector<int32_t> costs, int32_t feeType = 4, int32_t use = 1) {
  NovaPlayRules rules;
  rules.freeCount = freeCount;
  rules.feeCosts = std::move(costs);
  rules.feeType = feeType;
  rules.headphoneUse = use;
  return rules;
}

TEST(NovaPlayRulesTest, StartButtonCountsFreePlaysThenShowsThePrice) {
  struct Case {
    int32_t plays;
    int32_t feeType;
    std::string text;
    bool icon;
    int32_t sprite;
  };
  const Case cases[] = {
      {0, 4, "2/2", false, 0},     {1, 4, "1/2", false, 0},     {2, 4, "     10", true, 0},
      {3, 3, "     20", true, 1},  {9, 3, "     30", true, 1},
  };
  for (const auto& c : cases) {
    const auto button = Rules(2, {10, 20, 30}, c.feeType).StartButtonFor(c.plays);
    EXPECT_EQ(button.text, c.text) << c.plays;
    EXPECT_EQ(button.showPriceIcon, c.icon) << c.plays;
    if (c.icon) {
      EXPECT_EQ(button.priceSprite, c.sprite) << c.plays;
    }
  }
}

TEST(NovaPlayRulesTest, PriceStepRepeatsTheLastStep) {
  const auto rules = Rules(2, {10, 20, 30});
  struct Case {
    int32_t plays, step, price;
  };
  const Case cases[] = {{2, 0, 10}, {3, 1, 20}, {4, 2, 30}, {5, 2, 30}, {7, 2, 30}};
  for (const auto& c : cases) {
    EXPECT_EQ(rules.PriceStep(c.plays), c.step) << c.plays;
    EXPECT_EQ(rules.Price(c.plays), c.price) << c.plays;
  }
  // Without price steps a paid play costs nothing rather than reading past the list.
  EXPECT_EQ(Rules(2, {}).Price(5), 0);
}

TEST(NovaPlayRulesTest, FreePlayNeedsTheEnergyItTakes) {
  struct Case {
    int32_t use;
    int64_t headphone;
    bool allowed;
  };
  const Case cases[] = {
      {0, 0, true},  {0, 1, true},  {0, 3, true},                   // no energy taken, none needed
      {1, 0, false}, {1, 1, true},  {1, 2, true},  {1, 3, true},    //
      {3, 1, false}, {3, 2, false}, {3, 3, true},  {4, 3, false},   // never part-paid
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rules(2, {10}, 4, c.use).HasEnergyForFreePlay(c.headphone), c.allowed)
        << "use " << c.use << " with " << c.headphone;
  }
}

TEST(NovaPlayRulesTest, PaidShortageChecksOnlyTheFeeCurrency) {
  using S = NovaPlayRules::Shortage;
  struct Case {
    int32_t feeType;
    int64_t rhythmPoint, diamond;
    S shortage;
  };
  const Case cases[] = {
      {3, 9, 100, S::RhythmPoint}, {3, 10, 0, S::None},  // rhythm points: diamonds are not read
      {4, 100, 9, S::Diamond},     {4, 0, 10, S::None},  // any other currency is diamonds
      {0, 100, 9, S::Diamond},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rules(2, {10}, c.feeType).PaidShortage(2, c.rhythmPoint, c.diamond), c.shortage) << c.feeType;
  }
}

TEST(NovaPlayRulesTest, LeagueBoxTexts) {
  EXPECT_EQ(LobbyScene::NovaRankingText(0, 12.34), "1<size=19> (12.3%)</size>");
  EXPECT_EQ(LobbyScene::NovaRankingText(1233, 0.05), "1,234<size=19> (0.1%)</size>");
  EXPECT_EQ(LobbyScene::NovaRankingText(-1, 50), "-");
  EXPECT_EQ(NovaPlayRules::TotalScoreText(1234567.89), "1,234,567");
  EXPECT_EQ(NovaPlayRules::TotalScoreText(0), "0");
  EXPECT_EQ(NovaPlayRules::TotalScoreText(1e30), "9,223,372,036,854,775,807");
}

TEST(NovaPlayRulesTest, ChangeRefusedInTheDaysLastThirtyMinutes) {
  auto left = [](int d, int h, int m) {
    return TimeSpan::FromMinutes(static_cast<double>(d * 24 * 60 + h * 60 + m));
  };
  struct Case {
    TimeSpan timeLeft;
    bool refused;
  };
  const Case cases[] = {
      {left(1, 0, 20), true},  {left(1, 2, 0), false}, {left(0, 0, 30), true},
      {left(0, 0, 31), false}, {left(6, 23, 59), false}, {TimeSpan::Zero, false},
      {left(0, 0, -5), false},  // the week is over: the change request decides
  };
  for (const auto& c : cases) EXPECT_EQ(NovaPlayRules::IsChangeRefused(c.timeLeft), c.refused) << c.timeLeft.Ticks();
}

TEST(NovaPlayRulesTest, ReadsTheCommonValues) {
  TableType<int16_t, CommonData> type("CommonData", [](const CommonData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":0,"isEnable":true,"iV01":100,"iV02":200,"iV03":300},
          {"code":1,"isEnable":true,"iV01":2},
          {"code":2,"isEnable":true,"iV01":2},
          {"code":3,"isEnable":true,"iV01":10,"iV02":20,"iV03":30,"iV04":40},
          {"code":4,"isEnable":true,"iV01":3},
          {"code":5,"isEnable":true,"iV01":3},
          {"code":15,"isEnable":true,"iV01":1}])",
      type));
  CommonControl::Open();
  const auto rules = NovaPlayRules::FromCommon();
  CommonControl::Close();
  Storage<int16_t, CommonData>::Close();

  EXPECT_EQ(rules.freeCount, 2);
  EXPECT_TRUE(rules.IsRhythmPointFee());
  EXPECT_EQ(rules.headphoneUse, 1);
  // Only as many steps as the step count says, even with more prices set.
  EXPECT_EQ(rules.feeCosts, (std::vector<int32_t>{10, 20, 30}));
  // Change prices: min(changes, count - 1).
  struct Case {
    int32_t changes, price;
  };
  for (const Case c : {Case{0, 100}, Case{1, 200}, Case{5, 200}}) {
    EXPECT_EQ(rules.ChangePrice(c.changes), c.price) << c.changes;
  }
}

}  // namespace
}  // namespace gn
