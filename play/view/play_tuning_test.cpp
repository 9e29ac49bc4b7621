// The play's tuning values live in their controls and follow every
// master-data opening: a present key replaces the value, a missing key keeps it.

#include <gtest/gtest.h>

#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/storage/storage.h"
#include "data/tuning_values.h"
#include "play/play_test_support.h"
#include "play/view/ingame_view.h"
#include "play/view/score_data.h"

namespace gn {
namespace {

void OpenConfig(const std::string& json) {
  TableType<int32_t, GameConfigData> type("GameConfigData", [](const GameConfigData& v) { return v.code32; });
  ASSERT_TRUE(AssetControl::OpenStorage(json, type));
}

class PlayTuningTest : public playtest::PlayWorld {
 protected:
  void TearDown() override {
    TuningValues::Reset();
    IngameView view;  // the per-judgement rates back to the defaults
    Storage<int32_t, GameConfigData>::Close();
    PlayWorld::TearDown();
  }
};

TEST_F(PlayTuningTest, ConfigurationReachesTheScoreAndGaugeConstants) {
  TuningValues::Reset();
  EXPECT_EQ(ScoreData::DifficultyBonusNormal, 0.8999999761581421);
  EXPECT_EQ(IngameView::FeverLevel_4_Score, 0.4000000059604645);
  OpenConfig(R"([{"code":15003,"floatValue":1.5},{"code":15101,"integerValue":5},
                 {"code":15104,"floatValue":0.95},{"code":15302,"floatValue":11},
                 {"code":15501,"floatValue":120},{"code":15621,"floatValue":25}])");
  TuningValues::Apply();
  EXPECT_EQ(IngameView::JudgementScorePerfect, static_cast<double>(1.5f));
  EXPECT_EQ(ScoreData::CardBalanceValue, 5);
  EXPECT_EQ(ScoreData::DifficultyBonusNormal, static_cast<double>(0.95f));
  EXPECT_EQ(IngameView::FeverLevel_1_Enter, 11.0f);
  EXPECT_EQ(IngameView::LifeGaugeMax, 120.0f);
  EXPECT_EQ(IngameView::LifeGaugeHardPenalty, 25.0f);
  EXPECT_EQ(TuningValues::Get<int32_t>("ScoreData.CardBalanceValue"), 5);

  // The next play view takes the configured judgement rate; a second opening
  // without the keys keeps every value.
  IngameView view;
  EXPECT_EQ(ScoreData::JudgementScoreRate[2], static_cast<double>(1.5f));
  EXPECT_EQ(view.LifeGauge, 120.0f);
  OpenConfig("[]");
  TuningValues::Apply();
  EXPECT_EQ(ScoreData::CardBalanceValue, 5);
  EXPECT_EQ(IngameView::LifeGaugeHardPenalty, 25.0f);

  TuningValues::Reset();
  EXPECT_EQ(ScoreData::CardBalanceValue, 3);
  EXPECT_EQ(IngameView::LifeGaugeMax, 100.0f);
}

}  // namespace
}  // namespace gn
