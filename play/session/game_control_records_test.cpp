/*
 * Checks how plays change song records, how grades turn into stars, and how unlock missions,
 * challenges and the selected song behave. RecordsTest sets a fixed clock and opens an empty
 * record table; LocksTest adds a small song catalogue on top. Tests put records in place directly,
 * call the rule under test and read the shared state back. That state is static, so each teardown
 * has to return it to its unset values before the next test starts.
 */
#include <gtest/gtest.h>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "play/play_test_support.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using GC = GameControl;
using G = ScoreGrade;
// A fixed clock value, so the month comparisons don't depend on the day the tests run.
constexpr int64_t kNow = 1'800'000'000'000;
constexpr int32_t kEasy = 0, kNormal = 1, kHard = 2;

// Gives each test an open, empty record table and a listing time in the current month, so scores
// are kept unless a test moves the listing.
class RecordsTest : public playtest::PlayWorld {
 protected:
  void SetUp() override {
    PlayWorld::SetUp();
    // The clock must be set and updated before the next lines, because the listing time is taken
    // from it.
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
    GC::SetMyRecordListingTime(TimeControl::CurrentTime());
    GC::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
  }
  void TearDown() override {
    GC::RecordTable::Close();
    GC::UnlockMission::Reset();
    GC::ChallengeMission::Clear();
    // Clear leaves the difficulty and BeforeCount alone, so both are put back by hand to keep one
    // test's challenge out of the next.
    GC::ChallengeMission::MusicDifficult = -1;
    GC::ChallengeMission::BeforeCount = 0;
    TimeControl::Reset();
    PlayWorld::TearDown();
  }
  // Writes a record straight into the table, past the raising rules of SetRecord_ForClient. That
  // lets a test store grades which a play could not produce.
  static void Put(int16_t code, int32_t score, int64_t updatedAt, std::optional<G> easy, std::optional<G> normal,
                  std::optional<G> hard) {
    auto r = std::make_shared<Record>();
    r->musicID = code;
    r->highscore = score;
    r->updatedAt = updatedAt;
    r->easyScoreGrade = easy;
    r->normalScoreGrade = normal;
    r->hardScoreGrade = hard;
    GC::RecordTable::Add(code, r);
  }
};

// Runs each play against the same starting record: 500 points, stamped 1000, with one Hard star.
TEST_F(RecordsTest, FoldingAPlayIntoItsRecord) {
  struct Case {
    const char* name;
    bool sameMonth;
    int32_t score;
    int64_t time;
    std::optional<G> hard;
    // The expected return value: whether the score was raised, whatever happened to the grade.
    bool answer;
    int32_t highscore;
    int64_t updatedAt;
    std::optional<G> storedHard;
  };
  // A raise at time 100 expects 1001, one past the stored stamp. In another month 900 still beats
  // 500, but it is stored as 0. The last two plays lose on score, so score and stamp stay, and the
  // grade moves only when it is better.
  const Case cases[] = {
      {"raise in the month", true, 900, 5000, std::nullopt, true, 900, 5000, G::HARD_ONE_STAR},
      {"raise with the clock behind", true, 900, 100, std::nullopt, true, 900, 1001, G::HARD_ONE_STAR},
      {"raise in another month", false, 900, 5000, std::nullopt, true, 0, 5000, G::HARD_ONE_STAR},
      {"lower score, better grade", true, 100, 5000, G::HARD_THREE_STAR, false, 500, 1000, G::HARD_THREE_STAR},
      {"a worse grade is not stored", true, 100, 5000, G::HARD_ONE_STAR, false, 500, 1000, G::HARD_ONE_STAR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the table so that a raise from the previous case can't leak into this one.
    GC::RecordTable::Clear();
    Put(10, 500, 1000, std::nullopt, std::nullopt, G::HARD_ONE_STAR);
    // January 2020 lies outside the fixed clock's month, which makes the score count as 0.
    GC::SetMyRecordListingTime(c.sameMonth ? TimeControl::CurrentTime() : DateTime(2020, 1, 1));
    EXPECT_EQ(GC::SetRecord_ForClient(10, c.score, c.time, std::nullopt, std::nullopt, c.hard), c.answer);
    const auto record = GC::GetRecord(10);
    EXPECT_EQ(record->highscore, c.highscore);
    EXPECT_EQ(record->updatedAt, c.updatedAt);
    EXPECT_EQ(record->hardScoreGrade, c.storedHard);
  }

  // Song 11 has no record, so this takes the creating path. The last case left the listing in the
  // current month, so the 700 is kept.
  EXPECT_TRUE(GC::SetRecord_ForClient(11, 700, 42, std::nullopt, G::NORMAL_TWO_STAR, std::nullopt));
  const auto made = GC::GetRecord(11);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->highscore, 700);
  EXPECT_EQ(made->updatedAt, 42);
  EXPECT_EQ(made->normalScoreGrade, G::NORMAL_TWO_STAR);
  EXPECT_FALSE(made->isForceUnlock);
}

// Covers the arithmetic between grades and stars, and the two ways of asking whether a difficulty
// has a grade.
TEST_F(RecordsTest, StarsGradesAndClearing) {
  // Three Easy stars are grade 2 and one Normal star is grade 3, so 2 + 1 and 3 - 2 give 3 and 1,
  // or 4 in total.
  Put(1, 0, 0, G::EASY_THREE_STAR, G::NORMAL_ONE_STAR, std::nullopt);
  Put(2, 0, 0, std::nullopt, std::nullopt, G::HARD_TWO_STAR);
  Put(3, 0, 0, static_cast<G>(12), std::nullopt, std::nullopt);  // a grade outside 0 to 8
  EXPECT_EQ(GC::GetRecordStarCount(GC::GetRecord(1).get()), 4);
  EXPECT_EQ(GC::GetMusicStarCount(1, kEasy), 3);
  EXPECT_EQ(GC::GetMusicStarCount(1, kNormal), 1);
  EXPECT_EQ(GC::GetMusicStarCount(1, kHard), 0);
  // Difficulty 5 has to answer 0 and not fall through to the Hard stars.
  EXPECT_EQ(GC::GetMusicStarCount(1, 5), 0);
  EXPECT_EQ(GC::GetMusicStarCount(9, kEasy), 0);  // no record
  EXPECT_EQ(GC::ParseStar(12), 0);
  EXPECT_EQ(GC::ParseStar(-1), 0);
  // 7 % 3 + 1 = 2, the second star of the Hard group.
  EXPECT_EQ(GC::ParseStar(7), 2);

  struct Case {
    int16_t code;
    int32_t difficult;
    bool contains, exact;
  };
  // Song 2 has a Hard grade alone, so Easy and Normal are contained but not exact. Song 1 shows
  // the other direction: its Normal grade doesn't reach Hard. Song 9 has no record and difficulty
  // 3 is out of range, so both answer false.
  for (const Case& c : {Case{1, kEasy, true, true}, Case{1, kNormal, true, true}, Case{1, kHard, false, false},
                        Case{2, kEasy, true, false}, Case{2, kNormal, true, false}, Case{2, kHard, true, true},
                        Case{9, kEasy, false, false}, Case{1, 3, false, false}}) {
    EXPECT_EQ(GC::ContainsGrade(c.code, c.difficult), c.contains) << c.code << "/" << c.difficult;
    EXPECT_EQ(GC::ContainsGradeByDifficult(c.code, c.difficult, false), c.exact) << c.code << "/" << c.difficult;
  }

  // No stars and a difficulty past Hard both give an empty grade.
  EXPECT_EQ(GC::ToScoreGrade(0, kNormal), std::nullopt);
  EXPECT_EQ(GC::ToScoreGrade(2, 3), std::nullopt);
  EXPECT_EQ(GC::ToScoreGrade(2, kHard), G::HARD_TWO_STAR);
  EXPECT_EQ(GC::ToScoreGrade(1, kEasy), G::EASY_ONE_STAR);

  GC::CalcStarCountAll();
  EXPECT_EQ(GC::StarCountAll(), 4 + 2);  // the grade out of range counts nothing
  EXPECT_EQ(GC::GetMusicStarCount(3, kEasy), 0);
  // Grade 8 with the Easy offset would be 9 stars, so the range check has to bring it to 0.
  Put(4, 0, 0, G::HARD_THREE_STAR, std::nullopt, std::nullopt);  // a Hard grade in the Easy place
  EXPECT_EQ(GC::GetMusicStarCount(4, kEasy), 0);
}

// Follows the failure counter from the public calls down to the saved preference.
TEST_F(RecordsTest, FailedPlaysCountUntilTheExactDifficultyHasAGrade) {
  // The counters are saved under the player's number, so a player has to be logged in first.
  LogIn();
  Put(10, 0, 0, std::nullopt, std::nullopt, G::HARD_ONE_STAR);
  EXPECT_EQ(GC::StageFailedKey(10, kHard), "fij4tu8grej10.HARD");
  GC::StageFailed(10, kEasy);
  GC::StageFailed(10, kEasy);
  EXPECT_EQ(GC::GetStageFailedCount(10, kEasy), 2);  // a Hard grade clears Easy but failures still count
  // Reads the raw preference to pin the saved key: the player's number, an underscore, then the
  // key itself.
  EXPECT_EQ(engine::Preferences::GetInt(std::to_string(playtest::kPlayer) + "_fij4tu8grej10.EASY", 0), 2);
  // Starts from 5, so the 0 below proves a reset and not merely a counter that was never written.
  engine::Preferences::SetInt(std::to_string(playtest::kPlayer) + "_fij4tu8grej10.HARD", 5);
  GC::StageFailed(10, kHard);
  EXPECT_EQ(GC::GetStageFailedCount(10, kHard), 0);
}

// Checks that a reset touches scores and stamps alone, and that a forced unlock works with and
// without a record.
TEST_F(RecordsTest, MonthResetAndForcedUnlock) {
  // The old stamp of 7 differs from the clock, so the check below can tell that it was replaced.
  Put(1, 500, 7, std::nullopt, std::nullopt, G::HARD_ONE_STAR);
  Put(2, 800, 7, std::nullopt, std::nullopt, std::nullopt);
  GC::RecordScoreAllReset();
  for (int16_t code : {1, 2}) {
    EXPECT_EQ(GC::GetRecord(code)->highscore, 0);
    EXPECT_EQ(GC::GetRecord(code)->updatedAt, TimeControl::CurrentTimeMs());
  }
  // The grade outlives the score reset, so a song stays cleared into the next month.
  EXPECT_EQ(GC::GetRecord(1)->hardScoreGrade, G::HARD_ONE_STAR);
  GC::SetForceUnlock_Client(2);
  GC::SetForceUnlock_Client(3);  // no record yet: an empty one is made
  EXPECT_TRUE(GC::GetRecord(2)->isForceUnlock);
  EXPECT_EQ(GC::GetRecord(2)->highscore, 0);
  ASSERT_NE(GC::GetRecord(3), nullptr);
  EXPECT_TRUE(GC::GetRecord(3)->isForceUnlock);
  EXPECT_FALSE(GC::IsUnlock(nullptr));
}

// With the table closed, the resets and the star total return quietly, while a direct lookup
// throws.
TEST_F(RecordsTest, WalksDoNothingWhileTheTableIsClosedAndSingleReadsFail) {
  // The teardown closes the table once more, so Close has to accept a table that is already
  // closed.
  GC::RecordTable::Close();
  GC::RecordScoreAllReset();
  // A total of 7 is planted so that the 0 below shows it was really reset.
  GC::SetStarCountAll(7);
  GC::CalcStarCountAll();
  EXPECT_EQ(GC::StarCountAll(), 0);
  // No check follows, because returning without a throw is what is tested.
  GC::RecordScoreReset(10);
  EXPECT_ANY_THROW(GC::GetRecord(10));
  EXPECT_EQ(GC::CalcMusicStarCountByMissRate(0), 3);
  // 0.5 is already above the loosest limit, so it earns no star.
  EXPECT_EQ(GC::CalcMusicStarCountByMissRate(0.5f), 0);
}

// Takes a challenge of two tries through its whole life: set, hidden by an unlock mission, spent
// twice and cleared.
TEST_F(RecordsTest, ChallengeMission) {
  Challenge challenge;
  challenge.musicID = 10;
  challenge.difficult = kHard;
  challenge.achieveReference = 50000;
  challenge.remainingCount = 2;
  GC::ChallengeMission::Set(&challenge);
  EXPECT_EQ(GC::ChallengeMission::TargetScore, 50000);
  EXPECT_EQ(GC::ChallengeMission::BeforeCount, 2);
  EXPECT_TRUE(GC::ChallengeMission::IsMision(10, kHard));
  EXPECT_FALSE(GC::ChallengeMission::IsMision(10, kNormal));
  EXPECT_TRUE(GC::ChallengeMission::IsMision());
  // A code for Hard is enough to hide the challenge at Hard; song 33 itself doesn't have to exist
  // for that.
  GC::UnlockMission::SetMusicCode(kHard, 33);
  EXPECT_FALSE(GC::ChallengeMission::IsMision(10, kHard));
  // Needed before the plays below: with the unlock mission still set, no try would be spent.
  GC::UnlockMission::Reset();

  // A failed play without completion spends a try; the last try clears it.
  LogIn();
  // CheckMissionNotServer reads the selected song and difficulty, so both must match the
  // challenge.
  GC::SetSelectedMusicCode(10);
  GC::SetSelectedDifficult(Difficult::HARD);
  // First play: TryCount goes from 2 to 1 with BeforeCount at 2, then the second call levels both
  // at 1.
  GC::ChallengeMission::CheckMissionNotServer();
  GC::ChallengeMission::CheckMissionStateClear();
  EXPECT_EQ(GC::ChallengeMission::TryCount, 1);
  // Last play: TryCount reaches 0, BeforeCount takes that 0, and Clear then sets TryCount to -1.
  GC::ChallengeMission::CheckMissionNotServer();
  GC::ChallengeMission::CheckMissionStateClear();
  EXPECT_EQ(GC::ChallengeMission::TryCount, -1);
  EXPECT_EQ(GC::ChallengeMission::MusicCode, -1);
  EXPECT_EQ(GC::ChallengeMission::MusicDifficult, kHard);  // kept by Clear
  EXPECT_EQ(GC::ChallengeMission::BeforeCount, 0);
  EXPECT_FALSE(GC::ChallengeMission::IsMision());

  // Null has to act like Clear and not leave the old target standing.
  GC::ChallengeMission::Set(nullptr);
  EXPECT_EQ(GC::ChallengeMission::TargetScore, -1);
}

// Locks, links and the unlock mission over a catalogue in table order:
// 5 is locked but links to the open song 1, 3 is locked and links to the
// locked 2, 6 links to a song the catalogue lacks.
class LocksTest : public RecordsTest {
 protected:
  void SetUp() override {
    // The base goes first, as it sets up the play world and the record table.
    RecordsTest::SetUp();
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":5,"isLocked":true,"linkedMusic":1},{"code":3,"isLocked":true,"linkedMusic":2},)"
        R"({"code":2,"isLocked":true},{"code":1},{"code":6,"isLocked":true,"linkedMusic":99}])",
        music));
    // Opened after the storage, because the song list is built from the rows loaded just above.
    MusicControl::Open();
  }
  void TearDown() override {
    // Taken down in the reverse order of setup: the song list before the storage it was built
    // from, and the base last.
    MusicControl::Close();
    MediaDownload::ClearDownloadPaths();
    Storage<int16_t, MusicData>::Close();
    RecordsTest::TearDown();
  }
  static const MusicControl::Data* Song(int16_t code) { return MusicControl::GetData(code); }
};

// A single Normal grade on song 2 is the only record, so each other result comes from a lock or a
// link.
TEST_F(LocksTest, ClearedThroughTheSongOrItsLink) {
  Put(2, 0, 0, std::nullopt, G::NORMAL_ONE_STAR, std::nullopt);
  struct Case {
    int16_t code;
    bool easy, normal, hard;
  };
  // Song 2 is cleared up to Normal by its own grade, and 3 gets the same through its link. Song 5
  // is cleared everywhere because its link is open. Song 6 has a link that leads nowhere, so it
  // stays uncleared.
  for (const Case& c : {Case{1, true, true, true}, Case{5, true, true, true}, Case{2, true, true, false},
                        Case{3, true, true, false}, Case{6, false, false, false}}) {
    EXPECT_EQ(GC::IsCleared(Song(c.code), kEasy), c.easy) << c.code;
    EXPECT_EQ(GC::IsCleared(Song(c.code), kNormal), c.normal) << c.code;
    EXPECT_EQ(GC::IsCleared(Song(c.code), kHard), c.hard) << c.code;
    // IsLocked has to be the exact opposite of IsCleared, checked here at Hard.
    EXPECT_EQ(GC::IsLocked(Song(c.code), kHard), !c.hard) << c.code;
  }
  EXPECT_FALSE(GC::IsCleared(nullptr, kEasy));
}

// The song to install and load is the hidden game's while one is chosen
// (the result scene chose it), and the stored choice again once it is gone.
TEST_F(LocksTest, AChosenHiddenGamesSongIsTheSelectedSong) {
  // Gives the selection its own copy of song 1, which serves as the stored choice to return to at
  // the end.
  GC::SetSelectedMusic(std::make_shared<MusicControl::Data>(*Song(1)));
  auto game = std::make_shared<HiddenGameData>();
  game->musicCode = 3;
  GC::SetSelectedHiddenGame(game);
  ASSERT_NE(GC::SelectedMusic(), nullptr);
  EXPECT_EQ(GC::SelectedMusic()->Code(), 3);
  // Changed through the shared pointer after the choice was made, so the selection has to look the
  // code up at each read. A missing song gives null and doesn't fall back to the stored choice.
  game->musicCode = 99;  // a song the catalogue lacks
  EXPECT_EQ(GC::SelectedMusic(), nullptr);
  GC::SetSelectedHiddenGame(nullptr);
  ASSERT_NE(GC::SelectedMusic(), nullptr);
  EXPECT_EQ(GC::SelectedMusic()->Code(), 1);
}

// Traces the mission choice through the catalogue as grades arrive, then over a second catalogue.
TEST_F(LocksTest, UnlockMissionFollowsTheDisplayOrderAndMatchesThroughTheLink) {
  GC::UnlockMission::Update();
  // Song 5 comes first but is cleared through the open song 1, so 3 is the first uncleared one at
  // each difficulty.
  for (int32_t d : {kEasy, kNormal, kHard}) EXPECT_EQ(GC::UnlockMission::GetMusicCode(d), 3);
  EXPECT_TRUE(GC::UnlockMission::IsMision(Song(3), kHard));
  // Song 3 links to 2, but matching runs from a song to its own link, so 2 is neither the mission
  // nor playable.
  EXPECT_FALSE(GC::UnlockMission::IsMision(Song(2), kHard));
  EXPECT_TRUE(GC::IsCanPlay(Song(3), kHard));
  EXPECT_FALSE(GC::IsCanPlay(Song(2), kHard));
  EXPECT_EQ(GC::GetGoalsValue(Song(3), kHard), -2);

  // A Normal grade on 2 clears 2 and 3 up to Normal: 6 is next there.
  Put(2, 0, 0, std::nullopt, G::NORMAL_ONE_STAR, std::nullopt);
  GC::UnlockMission::Update();
  EXPECT_EQ(GC::UnlockMission::GetMusicCode(kEasy), 6);
  EXPECT_EQ(GC::UnlockMission::GetMusicCode(kNormal), 6);
  // A Normal grade doesn't clear Hard, so the Hard mission stays on 3.
  EXPECT_EQ(GC::UnlockMission::GetMusicCode(kHard), 3);

  // A song linking to the mission song matches it too.
  MusicControl::Close();
  TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":2,"isLocked":true},{"code":4,"isLocked":true,"linkedMusic":2}])",
                                        music));
  // Song 4 links to the mission song in this catalogue, which 3 did not in the first one.
  MusicControl::Open();
  GC::UnlockMission::Update();
  EXPECT_EQ(GC::UnlockMission::GetMusicCode(kHard), 2);
  EXPECT_TRUE(GC::UnlockMission::IsMision(Song(4), kHard));
  // The Normal grade on 2 is still in the record table and clears 2, and 4 through its link, so
  // nothing is left at Easy.
  EXPECT_EQ(GC::UnlockMission::GetMusicCode(kEasy), -1);
}

// Covers the three kinds of goal value that a challenge can lead to, and star sums over song
// lists.
TEST_F(LocksTest, GoalsValueAndStarSums) {
  Challenge challenge;
  challenge.musicID = 1;
  challenge.difficult = kHard;
  challenge.achieveReference = 50000;
  challenge.remainingCount = 1;
  GC::ChallengeMission::Set(&challenge);
  // Update was not called, so there is no unlock mission and the challenge's target shows. At Easy
  // the same song has no goal, as the challenge is for Hard.
  EXPECT_EQ(GC::GetGoalsValue(Song(1), kHard), 50000);
  EXPECT_EQ(GC::GetGoalsValue(Song(1), kEasy), -1);
  EXPECT_EQ(GC::GetGoalsValue(nullptr, kHard), -1);

  Put(1, 0, 0, G::EASY_THREE_STAR, G::NORMAL_ONE_STAR, std::nullopt);
  Put(2, 0, 0, std::nullopt, G::NORMAL_TWO_STAR, std::nullopt);
  const GC::GetStarCallback all = [](const Record& r) { return GC::GetRecordStarCount(&r); };
  // Song 1 brings 3 + 1 and song 2 brings 2, which makes 6. Song 9 has no record and adds nothing.
  EXPECT_EQ(GC::ExtractStarCount(std::vector<int16_t>{1, 2, 9}, all), 6);
  // Song 3 has no record of its own, and its link to 2 is not followed for stars. With null
  // skipped, the one Normal star of song 1 remains.
  EXPECT_EQ(GC::ExtractStarCount(std::vector<const MusicControl::Data*>{Song(1), Song(3), nullptr},
                                 [](const Record& r) { return GC::GetRecordStarCountByDifficult(&r, kNormal); }),
            1);
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// The selected song is the one chosen in the music selection's list (the
// stored code) from the start on, before any play, and follows every later
// choice: never the song an earlier start left behind.
TEST_F(LocksTest, TheSelectedSongIsTheOneChosenInTheList) {
  // -1 stands for no choice and has to give null, not the first song.
  GC::SetSelectedMusicCode(-1);
  EXPECT_EQ(GC::SelectedMusic(), nullptr);
  GC::SetSelectedMusicCode(1);
  ASSERT_NE(GC::SelectedMusic(), nullptr) << "the choice, before any play";
  EXPECT_EQ(GC::SelectedMusic()->Code(), 1);
  // A play of song 1 started; the list's choice moves on to song 2.
  GC::SetSelectedMusic(std::make_shared<MusicControl::Data>(*Song(1)));
  // The play left its own copy of song 1 behind, so this shows that a newer choice in the list
  // wins over it.
  GC::SetSelectedMusicCode(2);
  ASSERT_NE(GC::SelectedMusic(), nullptr);
  EXPECT_EQ(GC::SelectedMusic()->Code(), 2);
  // A code the catalogue lacks selects nothing.
  GC::SetSelectedMusicCode(99);
  EXPECT_EQ(GC::SelectedMusic(), nullptr);
  // Song 5 is locked, yet it can be selected: the choice doesn't ask about locks.
  GC::SetSelectedMusicCode(5);
  EXPECT_EQ(GC::SelectedMusic()->Code(), 5);
}

}  // namespace
}  // namespace gn
