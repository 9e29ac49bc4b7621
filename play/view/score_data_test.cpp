/*
 * Checks ScoreData against totals worked out by hand: full plays of several lengths, difficulty
 * bonuses, the rave bonus from earning to applying, and the league rate. The scores depend on
 * statics of ScoreData and IngameView and on the modes in GameControl, so the fixture sets these
 * before each test.
 */
#include "play/view/score_data.h"

#include <gtest/gtest.h>

#include "data/asset/asset_control.h"
#include "data/common_control.h"
#include "data/storage/storage.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

using J = Note::JUDGEMENT;

class ScoreDataTest : public testing::Test {
 protected:
  void SetUp() override {
    GameControl::Open();
    IngameView view;  // fills the judgement rates from the defaults
    // Both values are static and outlive a test; at zero, a note's worth comes from the balance
    // values alone and the rave share equals the judgement share.
    IngameView::CurrentRaveBonusRate = 0;
    ScoreData::CurrentCardPointValue = 0;
  }
  void TearDown() override {
    GameControl::Close();
    CommonControl::Close();
    Storage<int16_t, CommonData>::Close();
  }
  // Common values by day of the nova-league week (entry code = day + 7).
  void OpenDayValues(const std::string& json) {
    TableType<int16_t, CommonData> type("CommonData", [](const CommonData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(json, type));
    CommonControl::Open();
    // The constructor looks up the day's rate only in this league, so the mode must be set before
    // a ScoreData is made.
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
  }
};

TEST_F(ScoreDataTest, AllPerfectHardPlayReachesThirtyThousandForAnyLength) {
  // 101 doesn't divide 10000: each note is worth about 297.03, and the total reaches 30000 only
  // after rounding.
  for (int32_t notes : {10, 101, 2000}) {
    ScoreData score(notes, 3, 2, 0, 0);
    for (int32_t i = 0; i < notes; ++i) score.AddScore(J::Perfect);
    int32_t card = 0, total = 0, rave = 0;
    score.CalcIngameScore(card, total, rave);
    EXPECT_EQ(card, 30000) << notes;
    EXPECT_EQ(total, 30000) << notes;
    EXPECT_EQ(rave, 0) << notes;
    EXPECT_NEAR(score.MemberScores[0], 30000, 1e-6) << notes;  // the front member took every share
  }
}

TEST_F(ScoreDataTest, DifficultyBonusesAreTheWidenedSinglePrecisionValues) {
  // The widened 0.8f is not the double 0.8, so these exact comparisons would fail with plain
  // double literals.
  EXPECT_EQ(ScoreData(10, 1, 0, 0, 0).SelectedDifficultyBonus, 0.800000011920929);
  EXPECT_EQ(ScoreData(10, 1, 1, 0, 0).SelectedDifficultyBonus, 0.8999999761581421);
  EXPECT_EQ(ScoreData(10, 1, 2, 0, 0).SelectedDifficultyBonus, 1.0);
}

TEST_F(ScoreDataTest, RaveShareIsEarnedInFeverAndAppliedTruncated) {
  ScoreData score(100, 2, 2, 1000, 0);
  score.NextCard(1);
  IngameView::CurrentRaveBonusRate = 0.4;
  score.AddScore(J::Perfect);   // N = 300: J = 300, R = 420
  score.AddScore(J::Good);      // J = 150, R = 270
  score.AddScore(J::Miss);      // card bonus cleared, nothing else
  // The start bonus of 1000 plus 300 and 150; the real score adds 420 and 270 to the same start.
  EXPECT_DOUBLE_EQ(score.currentPlainScore, 1450);
  EXPECT_DOUBLE_EQ(score.currentRealScore, 1690);
  EXPECT_NEAR(score.currentRaveBonus, 240, 1e-9);
  EXPECT_EQ(score.currentCardBonus, 0);
  // Members get the rave share at once but no part of the start bonus: 420 + 270.
  EXPECT_NEAR(score.MemberScores[1], 690, 1e-9);
  EXPECT_EQ(score.MemberScores[0], 0);
  int32_t card = 0, total = 0, rave = 0;
  score.CalcIngameScore(card, total, rave);
  EXPECT_EQ(card, 1450);
  EXPECT_EQ(total, 1690);
  EXPECT_EQ(rave, 240);

  // A fraction set by hand shows the two roundings: the answer is cut to 12, yet the full 12.9 is
  // added to 1450, and CurrentScore rounds 1462.9 up.
  score.currentRaveBonus = 12.9;
  EXPECT_EQ(score.ApplyRaveBonus(), 12);
  EXPECT_DOUBLE_EQ(score.currentScore, 1462.9);
  EXPECT_DOUBLE_EQ(score.currentRealScore, 1462.9);
  EXPECT_EQ(score.currentRaveBonus, 0);
  EXPECT_EQ(score.CurrentScore(), 1463);

  score.Reset();
  EXPECT_EQ(score.currentScore, 1000);
  EXPECT_EQ(score.MemberScores[1], 0);
}

TEST_F(ScoreDataTest, NovaLeagueRateAndStartBonusRoundHalfToEven) {
  OpenDayValues(R"([{"code":9,"isEnable":true,"iV01":20},{"code":10,"isEnable":true,"iV01":25},
                    {"code":11,"isEnable":true,"iV01":75}])");
  // Day 2 reads code 9, whose value 20 gives 1 + 20 / 100.
  EXPECT_DOUBLE_EQ(ScoreData(10, 1, 2, 0, 0, 2).addScoreRate, 1.2);
  // Day 3 has rate 1.25, so 2 becomes 2.5; rounding half up would give 3 here, while 3.5 on day 4
  // becomes 4 either way.
  EXPECT_EQ(ScoreData(10, 1, 2, 2, 5, 3).StartGradeBonus, 5 + 2);  // 2.5 -> 2
  EXPECT_EQ(ScoreData(10, 1, 2, 2, 0, 4).StartGradeBonus, 4);      // 3.5 -> 4
  EXPECT_EQ(ScoreData(10, 1, 2, 0, 0, 6).addScoreRate, 1.0);       // no entry for the day

  // Outside the nova league, and in a calibration play, the rate stays 1.
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::AutoSync);
  EXPECT_EQ(ScoreData(10, 1, 2, 0, 0, 2).addScoreRate, 1.0);
  // Back to a normal play, so that the last check depends on the league mode alone.
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
  EXPECT_EQ(ScoreData(10, 1, 2, 0, 0, 2).addScoreRate, 1.0);
}

}  // namespace
}  // namespace gn
