// The record month, its lazy reset, the monthly achievement count, the
// months of a fetched year, the years offered and the result note slots.

#include "features/result/records/record_control.h"

#include <gtest/gtest.h>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/result/records/result_control.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// Turns a wall time into the server milliseconds at which the client's clock reads that time.
// Subtracting the ticks of millisecond 0 removes the starting point and any fixed offset that
// MsToDateTime adds.
int64_t ServerMs(DateTime wallTime) {
  return TimeExtension::DateTimeTickToMs(wallTime.Ticks() - TimeExtension::MsToDateTime(0).Ticks());
}

// Gives each test two catalogue songs, three stored records and a clock standing in January 2025.
class RecordControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":1,"myrecordQualifyingScore":100},{"code":2,"myrecordQualifyingScore":500}])", music));
    MusicControl::Open();
    SetNow(DateTime(2025, 1, 15, 12, 0, 0));
    GameControl::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
    // Song 1 reaches its score, song 2 does not, song 7 is not in the catalogue.
    for (auto [code, score] : {std::pair{1, 150}, {2, 400}, {7, 900}}) {
      auto record = std::make_shared<Record>();
      record->musicID = static_cast<int16_t>(code);
      record->highscore = score;
      GameControl::RecordTable::Add(record->musicID, record);
    }
  }
  void TearDown() override {
    // Open resets the month and the count, which Close would leave in the static state for the
    // next test.
    RecordControl::Open();
    RecordControl::Close();
    GameControl::RecordTable::Close();
    MusicControl::Close();
    Storage<int16_t, MusicData>::Close();
    TimeControl::Reset();
    engine::Folders::UseDefaultFolders();
  }
  static void SetNow(DateTime wallTime) {
    TimeControl::SetServerTime(ServerMs(wallTime));
    TimeControl::Update();
  }
  static int32_t Score(int16_t code) { return GameControl::GetRecord(code)->highscore; }

  engine::devtest::TempFolder folder_;
};

// Song 1 counts with 150 of 100 points, song 2 misses with 400 of 500, and song 7 has 900 points
// but no qualifying score to compare them with.
TEST_F(RecordControlTest, CountsTheSongsReachingTheirScoreInTheRecordMonth) {
  RecordControl::LoadStageStatus(202501);
  EXPECT_EQ(RecordControl::AchievementMusicCount(), 1);
  EXPECT_TRUE(RecordControl::IsAchievement(1));
  EXPECT_FALSE(RecordControl::IsAchievement(2));
  EXPECT_FALSE(RecordControl::IsAchievement(7));  // not in the catalogue
  EXPECT_FALSE(RecordControl::IsAchievement(3));  // no record
  EXPECT_TRUE(MusicControl::GetData(1)->IsAchievement());
  // With the table closed even a qualifying song answers false.
  GameControl::RecordTable::Close();
  EXPECT_FALSE(RecordControl::IsAchievement(1));
}

TEST_F(RecordControlTest, AChangedMonthResetsTheScoresAtTheNextCount) {
  // Each case first loads January 2025, may then load another server month, and counts at its own
  // time.
  struct Case {
    const char* name;
    int32_t serverMonth;  // the stage status's record month
    DateTime now;         // the time of the count
    int32_t count;
    int32_t score1;
  };
  const Case cases[] = {
      {"same month", 202501, DateTime(2025, 1, 20), 1, 150},
      {"the month has changed since", 202501, DateTime(2025, 2, 1, 0, 0, 1), 0, 0},
      {"the server names another month", 202412, DateTime(2025, 1, 20), 0, 0},
      {"an unreadable month keeps the one held", 2025, DateTime(2025, 1, 20), 1, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetNow(DateTime(2025, 1, 15, 12, 0, 0));
    RecordControl::LoadStageStatus(202501);
    // An earlier case may have reset the score to 0, so it is set again before the count under
    // test.
    GameControl::GetRecord(1)->highscore = 150;
    // Loading again also counts again. For 202412 this load itself does the reset, because
    // December is not the clock's month.
    if (c.serverMonth != 202501) RecordControl::LoadStageStatus(c.serverMonth);
    SetNow(c.now);
    EXPECT_EQ(RecordControl::AchievementMusicCount(), c.count);
    EXPECT_EQ(Score(1), c.score1);
    // Either way the record month is now the current one.
    EXPECT_TRUE(RecordControl::EqualsDataTime());
    EXPECT_EQ(RecordControl::MyRecordReceiveTime().Month(), c.now.Month());
  }
}

TEST_F(RecordControlTest, TheFirstRecordOfAMonthFillsIt) {
  MyRecord a, b, c;
  // The months of a and b are equal, so the result shows that list order decides and not the
  // higher score: 10 stays, 99 is ignored.
  a.yearMonth = "202503", a.highscore = 10;
  b.yearMonth = "202503", b.highscore = 99;
  c.yearMonth = "202511", c.highscore = 7;
  MyRecord junk;
  junk.yearMonth = "March", junk.highscore = 5;
  // The unreadable month stands first, to show that it is skipped and does not end the search.
  RecordControl::SetMyRecordYear({junk, a, b, c});
  const auto& months = RecordControl::MyRecords();
  ASSERT_EQ(months.size(), 12u);
  // Index 2 is March and index 10 is November.
  EXPECT_TRUE(months[2].isPlay);
  EXPECT_EQ(months[2].score, 10);
  EXPECT_EQ(months[10].score, 7);
  EXPECT_FALSE(months[0].isPlay);
  EXPECT_EQ(months[0].score, 0);
}

TEST_F(RecordControlTest, YearsOffered) {
  using Years = std::vector<std::string>;
  // The window for 2026 starts at 2024; the creation year 2025 removes that first year.
  EXPECT_EQ(RecordControl::GetYears(2026, 2024, 2025), (Years{"2025", "2026"}));
  EXPECT_EQ(RecordControl::GetYears(2026, 2020, 1), (Years{"2024", "2025", "2026"}));
  // Without an entry year the creation year alone limits the window, here to its last year.
  EXPECT_EQ(RecordControl::GetYears(2026, std::nullopt, 2026), (Years{"2026"}));
  // An entry that starts after the current year leaves no year to offer.
  EXPECT_EQ(RecordControl::GetYears(2026, 2027, 1), Years{});
}

TEST(ResultControlTest, ClearNoteListRestoresTheSlotOrder) {
  ResultControl::Open();
  auto& notes = ResultControl::NoteList();
  ASSERT_EQ(notes.Count(), 4);
  // The counts become 10, 20, 30 and 40, so the descending sort moves slot 3 to the front and
  // really disturbs the order that ClearNoteList has to restore.
  for (int32_t i = 0; i < 4; ++i) notes[i].Count = (i + 1) * 10;
  notes.Sort([](const ResultControl::Note& l, const ResultControl::Note& r) { return r.Count - l.Count; });
  ASSERT_EQ(notes[0].Index, 3);
  ResultControl::ClearNoteList();
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(notes[i].Index, i);
    EXPECT_EQ(notes[i].Count, 0);
  }
  // After Close the list can still be asked for and is empty.
  ResultControl::Close();
  EXPECT_FALSE(ResultControl::IsOpened());
  EXPECT_EQ(ResultControl::NoteList().Count(), 0);
}

}  // namespace
}  // namespace gn
