// The play's results record: the writer's rules and the stored form.

#include <gtest/gtest.h>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "play/play_test_support.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

using GC = GameControl;

// Pins how a finished play is scored, folded into the player's song record and kept as text in the
// preferences. The fixture fixes the clock and opens the record table and a one-song master table;
// each test then drives GameControl's static state directly. That state outlives a test, so what
// one sets must be put back before the next runs.
class ResultsTest : public playtest::PlayWorld {
 protected:
  void SetUp() override {
    PlayWorld::SetUp();
    // The clock is pinned first because the listing time below is read from it; otherwise it would
    // depend on the day of the run.
    TimeControl::SetServerTime(1'800'000'000'000);
    TimeControl::Update();
    GC::SetMyRecordListingTime(TimeControl::CurrentTime());
    GC::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":7,"threeStarMaxMiss":0,"twoStarMaxMiss":10,"oneStarMaxMiss":20,"myrecordQualifyingScore":1000}])",
        music));
    MusicControl::Open();
  }
  void TearDown() override {
    // Closes in the reverse order of SetUp.
    GC::CloseResults();
    MusicControl::Close();
    Storage<int16_t, MusicData>::Close();
    GC::RecordTable::Close();
    GC::SetSelectedRehearsal(Rehearsal::STANDARD);
    TimeControl::Reset();
    PlayWorld::TearDown();
  }
  // Dereferences without a check, so it may be called only while the song table is open.
  static const MusicControl::Data& Song() { return *MusicControl::GetData(7); }
};

TEST_F(ResultsTest, TheWritersNumbers) {
  // The values fit rounding the running total: 10.6 gives 11, then 21.2 gives 21, which leaves 10
  // for the second card. Rounding each alone would give 11 twice.
  EXPECT_EQ(GC::CardScoresOf({10.6, 10.6, 0.0}), (std::vector<int32_t>{11, 10, 0}));
  // The fraction is dropped; rounding would give 35.
  EXPECT_EQ(GC::AnniversaryBonusScoreOf(3, 1156), 34);  // 34.68
  // A tie goes to the later count: 400 against 400 is Perfect and 10 against 10 SuperPerfect,
  // while 401 against 400 stays Good.
  EXPECT_EQ(GC::JudgementRateOf(400, 400, 100), IngameView::JudgementScorePerfect);
  EXPECT_EQ(GC::JudgementRateOf(401, 400, 400), IngameView::JudgementScoreGood);
  EXPECT_EQ(GC::JudgementRateOf(0, 10, 10), IngameView::JudgementScoreSuperPerfect);
  EXPECT_EQ(GC::RhythmPointsOf(300000, IngameView::JudgementScorePerfect, Difficult::HARD), std::pair(459, 458));

  struct Case {
    int32_t miss, notes, stars;
  };
  // The miss limits are inclusive: song 7 allows 0, 10 and 20, so 20 misses still earn one star
  // and 21 none.
  for (const Case& c : {Case{0, 100, 3}, Case{5, 100, 2}, Case{20, 100, 1}, Case{21, 100, 0}})
    EXPECT_EQ(GC::StarCountOf(c.miss, c.notes, Song()), c.stars) << c.miss;
}

TEST_F(ResultsTest, FinishingFoldsThePlayIntoTheRecord) {
  struct Case {
    const char* name;
    bool rehearsal, nova;
    int32_t stars, total;
    bool newRecord, monthly;
    // Read back after FinishResults, which may overwrite the count: the rehearsal goes in with 0
    // stars and comes out with 3.
    int32_t expectedStars;
    std::optional<ScoreGrade> hard;
    // Rises from 1200 to 1500 over the first two cases; the larger rehearsal and nova totals must
    // leave it there.
    int32_t highscore;
  };
  // The cases run in turn on one record of song 7.
  const Case cases[] = {
      {"a cleared play", false, false, 2, 1200, true, true, 2, ScoreGrade::HARD_TWO_STAR, 1200},
      {"no stars: no grade, still a new record", false, false, 0, 1500, true, false, 0, ScoreGrade::HARD_TWO_STAR, 1500},
      {"a rehearsal", true, false, 0, 5000, false, false, 3, ScoreGrade::HARD_TWO_STAR, 1500},
      {"a nova play", false, true, 1, 9000, false, false, 1, ScoreGrade::HARD_TWO_STAR, 1500},
  };
  LogIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GC::SetSelectedRehearsal(c.rehearsal ? Rehearsal::REHEARSAL : Rehearsal::STANDARD);
    GC::SetLeagueMode(c.nova ? GC::LEAGUE_TYPE::Glintnova : GC::LEAGUE_TYPE::Weekly);
    GC::Results& r = GC::OpenResults();
    r.StarCount = c.stars;
    r.TotalScore = c.total;
    // Nonzero, so that the rehearsal's reset to 0 shows.
    r.GameMoney = r.GameMoneyLevelBonus = 9;
    GC::FinishResults(r, Song(), Difficult::HARD);
    EXPECT_EQ(r.IsNewRecord, c.newRecord);
    EXPECT_EQ(r.IsMonthlyAchievement, c.monthly);
    EXPECT_EQ(r.StarCount, c.expectedStars);
    EXPECT_EQ(r.GameMoney, c.rehearsal ? 0 : 9);
    EXPECT_EQ(r.GameMoneyLevelBonus, c.rehearsal ? 0 : 9);
    EXPECT_EQ(GC::GetRecord(7)->hardScoreGrade, c.hard);
    EXPECT_EQ(GC::GetRecord(7)->highscore, c.highscore);
  }
  // The fixture's own TearDown lines reset the rehearsal choice but not the league mode.
  GC::SetLeagueMode(GC::LEAGUE_TYPE::Weekly);
}

TEST_F(ResultsTest, SavedAndLoaded) {
  LogIn();
  GC::LoadResults();
  EXPECT_FALSE(GC::HasResults());  // nothing stored
  GC::Results& r = GC::OpenResults();
  r.IsStageClear = true;
  r.TotalScore = 4321;
  r.LongNoteCombo = {1, 2, 3, 4};
  r.AnniversaryBonusValue = 2.5;
  r.CardScoresWithScore.emplace_back(99, nullptr, nullptr);
  GC::SaveResults();
  const std::string key = std::to_string(playtest::kPlayer) + "_nqeswzlj";
  const std::string text = engine::Preferences::GetString(key, "");
  // A match at position 0 fixes the first fields; the closing brace in the next check fixes the
  // last ones.
  EXPECT_EQ(text.rfind(R"({"IsStageClear":true,"IsNewRecord":false,)", 0), 0u) << text;
  EXPECT_NE(text.find(R"("LongNoteCombo":[1,2,3,4],"AnniversaryBonusValue":2.5,"AnniversaryBonusScore":0})"),
            std::string::npos);
  // Drops the record in memory, so the values checked next can come only from the stored text.
  GC::CloseResults();
  GC::LoadResults();
  ASSERT_TRUE(GC::HasResults());
  EXPECT_EQ(GC::ResultsInstance().TotalScore, 4321);
  EXPECT_EQ(GC::ResultsInstance().LongNoteCombo[3], 4);
  ASSERT_EQ(GC::ResultsInstance().CardScoresWithScore.size(), 1u);
  EXPECT_EQ(GC::ResultsInstance().CardScoresWithScore[0].Score, 99);

  // Text where a number belongs makes the load throw, and the record loaded before must not stay
  // current.
  engine::Preferences::SetString(key, R"({"TotalScore":"many"})");
  EXPECT_ANY_THROW(GC::LoadResults());
  EXPECT_FALSE(GC::HasResults());
  engine::Preferences::DeleteKey(key);
  GC::OpenResults();
  GC::LoadResults();
  EXPECT_FALSE(GC::HasResults());  // also when a record was current
}

}  // namespace
}  // namespace gn
