// The world-record events offered and running, and the monthly-record rows
// valid now with their texts.

#include "features/result/records/world_record_control.h"

#include <gtest/gtest.h>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/result/records/my_record_control.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

constexpr int64_t kDay = 86'400'000;

// Pins the clock to noon on 15 June 2026 and loads a small text table, so that windows given in
// day offsets yield fixed dates and strings.
class RecordTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    // The stamp is the distance from MsToDateTime(0), which gives stamps and dates one zero point.
    now_ = TimeExtension::DateTimeTickToMs(DateTime(2026, 6, 15, 12, 0, 0).Ticks() -
                                          TimeExtension::MsToDateTime(0).Ticks());
    TimeControl::SetServerTime(now_);
    TimeControl::Update();
    std::string locale =
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
    // These rows fill the enUS column alone, so the strings expected below depend on the language
    // set at the end of the setup.
    locale += ",100102003,,{0} to {1} songs,,,,,\n,100102004,,{0} - {1},,,,,\n,100102005,,yyyy.MM.dd,,,,,\n";
    ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
  }
  // The tables are static and would otherwise carry their rows into the next test. Each control is
  // closed before the storage it was opened over.
  void TearDown() override {
    WorldRecordControl::Close();
    MyRecordControl::Close();
    Storage<int16_t, WorldRecordData>::Close();
    Storage<int16_t, MyRecordData>::Close();
    LocaleControl::Close();
    TimeControl::Reset();
    engine::Folders::UseDefaultFolders();
  }
  // A row from day offsets to now; "-" for an absent end.
  std::string Row(int code, int64_t startDays, std::optional<int64_t> endDays, const std::string& extra = "") const {
    // Row(1, -10, 10) runs from ten days before now_ to ten days after. An absent end leaves the
    // key out altogether, and extra has to bring its own leading comma.
    std::string row = R"({"code":)" + std::to_string(code) + R"(,"startAt":)" + std::to_string(now_ + startDays * kDay);
    if (endDays) row += R"(,"endAt":)" + std::to_string(now_ + *endDays * kDay);
    return row + extra + "}";
  }
  // Fills the storage before opening the control over it; if the rows don't load, the assertion
  // returns before the control is opened.
  void OpenEvents(const std::string& rows) {
    TableType<int16_t, WorldRecordData> table("WorldRecordData", [](const WorldRecordData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage("[" + rows + "]", table));
    WorldRecordControl::Open();
  }

  int64_t now_ = 0;
  engine::devtest::TempFolder folder_;
};

// Rows 1 and 2 hold now, 3 ended 300 days ago, 4 ended 1000 days ago and 5 starts in five days.
TEST_F(RecordTablesTest, RunningAndOfferedEvents) {
  engine::devtest::LogRecorder log;
  // 9's start lies beyond every date: its check throws.
  OpenEvents(R"({"code":9,"startAt":900000000000000000},)" + Row(1, -10, 10) + "," + Row(2, -5, 20) + "," +
             Row(3, -400, -300) + "," + Row(4, -1200, -1000) + "," + Row(5, 5, 30));
  EXPECT_EQ(WorldRecordControl::GetCurrentWorldRecordCode(), 1);  // first of two overlapping
  // The cutoff lies two years back: 3 passes, 4 ended too early and 5 hasn't started.
  EXPECT_EQ(WorldRecordControl::GetWorldRecordCodes(3), (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(WorldRecordControl::GetWorldRecordCodes(1), (std::vector<int16_t>{1, 2}));
  // Row 9 leaves a warning and the rows behind it are still found.
  EXPECT_FALSE(log.texts.empty());

  WorldRecordControl::Close();
  Storage<int16_t, WorldRecordData>::Close();
  // Neither row has an end; 6 started three days ago and 7 starts tomorrow.
  OpenEvents(Row(6, -3, std::nullopt) + "," + Row(7, 1, std::nullopt));
  EXPECT_EQ(WorldRecordControl::GetCurrentWorldRecordCode(), 6);  // runs, but is never offered
  EXPECT_TRUE(WorldRecordControl::GetWorldRecordCodes(3).empty());
  EXPECT_EQ(WorldRecordControl::Find(6)->EndAt(), DateTime::MinValue);
  EXPECT_EQ(WorldRecordControl::Find(8), nullptr);
}

TEST_F(RecordTablesTest, RowsValidNowAndTheirTexts) {
  TableType<int16_t, MyRecordData> table("MyRecordData", [](const MyRecordData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      "[" + Row(1, -30, std::nullopt, R"(,"clearMusicMin":1,"clearMusicMax":4,"icon1":5,"quantity1":10,"icon3":6,"quantity3":2)") +
          "," + Row(2, -1, 1, R"(,"clearMusicMin":10,"clearMusicMax":9999)") + "," +
          Row(3, 1, 9, R"(,"clearMusicMin":5,"clearMusicMax":9)") + "]",
      table));
  MyRecordControl::Open();
  // Opening the table builds no list; the first UpdateDisplayList does, here with rows 1 and 2, as
  // 3 starts tomorrow.
  EXPECT_FALSE(MyRecordControl::CurrentRecordList().has_value());
  MyRecordControl::UpdateDisplayList();
  ASSERT_EQ(MyRecordControl::CurrentRecordList()->size(), 2u);
  EXPECT_EQ(MyRecordControl::CurrentRecordList()->at(1)->Code(), 2);

  const auto* first = MyRecordControl::Find(1);
  // Slots 1 and 3 are filled: the count skips the empty slot, while Quantity3 keeps its slot's
  // number.
  EXPECT_EQ(first->RewardCount(), 2);
  EXPECT_EQ(first->Quantity3(), 2);
  EXPECT_EQ(first->Icon2(), nullptr);
  EXPECT_EQ(first->QualifyingText(), "1 to 4 songs");
  // A maximum of 9999 is printed as nothing, which leaves the range open.
  EXPECT_EQ(MyRecordControl::Find(2)->QualifyingText(), "10 to  songs");
  // Thirty days before 15 June is 16 May; with no end, nothing follows the dash.
  EXPECT_EQ(first->PeriodText(), "2026.05.16 - ");
  EXPECT_EQ(MyRecordControl::Find(3)->PeriodText(), "2026.06.16 - 2026.06.24");
  EXPECT_EQ(first->StartAt().Year(), 2026);
}

}  // namespace
}  // namespace gn
