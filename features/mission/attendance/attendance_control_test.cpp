// The attendance tables as the calendar reads them: the month's day rows
// whatever their year, compacted items and the header rules, the month's
// milestones in order, the icon paths of icon codes only, and the seven
// comeback days.

#include "features/mission/attendance/attendance_control.h"

#include <gtest/gtest.h>

#include <string>

#include "data/asset/asset_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/store/catalogue/catalogue_test_support.h"

namespace gn {
namespace {

// Runs the real controls over small tables. Each test adds its own attendance rows and, where the
// month matters, sets the clock before opening a control.
class AttendanceTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    ASSERT_TRUE(LocaleControl::OpenFromTexts(
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n"
        "#,,,,,,,,\n,8,,Mia,,,,,\n,9,,Lea,,,,,\n,40,,{0} diamonds,,,,,\n",
        "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
        "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    TableType<int16_t, ArtistData> artists("ArtistData", [](const ArtistData& v) { return v.code; });
    // Artist 21 is named by text 8, Mia, and 22 by text 9, Lea. Code 99 stays out, so a row can
    // name an unknown artist.
    ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":21,"localeName":8},{"code":22,"localeName":9}])", artists));
    ArtistControl::Open();
    // Codes 200 and 1000 are present though they are no icon codes, so their missing path comes
    // from the icon check and not from a failed lookup. 212, 214 and 216 are left out.
    OpenExtras(R"([{"code":200,"url":"http://cdn.test/200.png?1"},{"code":211,"url":"http://cdn.test/211.png?1"},)"
               R"({"code":215,"url":"http://cdn.test/215.png?1"},{"code":217,"url":"http://cdn.test/217.png?1"},)"
               R"({"code":1000,"url":"http://cdn.test/1000.png?1"}])");
  }
  // The controls keep their state in statics, which would otherwise carry rows into the next test.
  // They close before the tables they were read from.
  void TearDown() override {
    AttendanceControl::Close();
    AttendanceConsecutiveControl::Close();
    ComebackAttendanceControl::Close();
    Storage<int16_t, AttendanceData>::Close();
    Storage<int16_t, AttendanceConsecutiveData>::Close();
    Storage<int16_t, ComebackAttendanceData>::Close();
    ExtraResourceControl::Close();
    Storage<int16_t, ExtraResourceData>::Close();
    ArtistControl::Close();
    Storage<int16_t, ArtistData>::Close();
    LocaleControl::Close();
    TimeControl::Reset();
    engine::Folders::UseDefaultFolders();
  }
  // Also called in the middle of a test to replace the table. A failed assertion here leaves only
  // this helper, not the test that called it.
  static void OpenExtras(const char* json) {
    ASSERT_TRUE(storetest::OpenTable<ExtraResourceData>("ExtraResourceData", json));
    ExtraResourceControl::Open();
  }
  // Sets the server's wall clock; noon by default keeps a date well away from both midnights.
  static void At(int y, int m, int d, int hour = 12) { storetest::SetNow(storetest::ServerMs(DateTime(y, m, d, hour))); }

  engine::devtest::TempFolder folder_;
};

TEST_F(AttendanceTablesTest, TheMonthsRowsServeEveryYearWithTheirHeaders) {
  // Each row stands for one rule: a gap in the slots, two years sharing a day, a gift box, a
  // birthday with an unknown artist, a day past the month's end, another month, and a header type
  // that falls back to the first item.
  ASSERT_TRUE(storetest::OpenTable<AttendanceData>("AttendanceData", R"([
    {"code":1,"years":2019,"months":6,"days":1,"iconType1":0,"icon1":211,"quantity1":50,
     "iconType3":1,"icon3":214,"quantity3":2,"icon2":212,"quantity2":5},
    {"code":2,"years":2019,"months":6,"days":2,"iconType1":0,"icon1":211,"quantity1":9},
    {"code":3,"years":2027,"months":6,"days":2,"headerIconType":3,"iconType1":0,"icon1":211,"quantity1":10},
    {"code":4,"years":2019,"months":6,"days":3,"headerIconType":4,"birthday":217,"birthdayName":[21,99,22],
     "iconType1":0,"icon1":211,"quantity1":100},
    {"code":5,"years":2019,"months":6,"days":31,"iconType1":0,"icon1":211,"quantity1":1},
    {"code":6,"years":2019,"months":7,"days":4,"iconType1":0,"icon1":211,"quantity1":1},
    {"code":7,"years":2019,"months":6,"days":4,"headerIconType":2,"iconType1":2,"icon1":216,"quantity1":1}])"));
  At(2027, 6, 10);
  {
    // The recorder lives only around Open, where the headers are built. Artist 99 is the one
    // unknown name, hence exactly one warning.
    engine::devtest::LogRecorder log;
    AttendanceControl::Open();
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_NE(log.texts[0].find("ArtistControl.Code Error"), std::string::npos);
  }
  EXPECT_EQ(AttendanceControl::Count(), 4);  // day 31 lies past June's end, day 4 of July is another month
  EXPECT_EQ(AttendanceControl::Find(31), nullptr);

  const struct {
    int day;
    int16_t code;
    size_t items;
    IconType header;
    int16_t icon;
    int32_t quantity;
    const char* names;
  } cases[] = {
      {1, 1, 2, IconType::NORMAL, 211, 50, ""},            // slot 2 has no type: slot 3 moves up
      {2, 3, 1, IconType::GIFT_BOX, 215, 0, ""},           // this year's row wins over 2019's
      {3, 4, 1, IconType::BIRTH_DAY, 217, 0, "Mia, Lea"},  // the unknown artist adds nothing
      {4, 7, 1, IconType::CARD_PACK, 216, 1, ""},          // another header kind: the first item
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    const AttendanceControl::Data* row = AttendanceControl::Find(c.day);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Code(), c.code);
    EXPECT_EQ(row->Item.size(), c.items);
    EXPECT_EQ(row->HeaderIconType, c.header);
    EXPECT_EQ(row->HeaderIcon, c.icon);
    EXPECT_EQ(row->HeaderQuantity, c.quantity);
    EXPECT_EQ(row->birthdayName, c.names);
    EXPECT_EQ(row->monthAndDay, DateTime(2027, 6, c.day));
  }
  EXPECT_EQ(AttendanceControl::Find(1)->Item[1].Icon, 214);
  // Days 1 and 2 reach their paths by different ways: 211 through the first item, 215 through the
  // gift box code.
  EXPECT_NE(AttendanceControl::Find(1)->HeaderIconPath, nullptr);
  EXPECT_NE(AttendanceControl::Find(2)->HeaderIconPath, nullptr);
  EXPECT_EQ(AttendanceControl::Find(4)->HeaderIconPath, nullptr);  // 216 is no extra resource here

  // The year moves as well as the month, so the July row of 2019 is still expected to serve 2028.
  At(2028, 7, 1);  // rows change month only when asked
  EXPECT_EQ(AttendanceControl::Count(), 4);
  AttendanceControl::Update();
  EXPECT_EQ(AttendanceControl::Count(), 1);
  ASSERT_NE(AttendanceControl::Find(4), nullptr);
}

TEST_F(AttendanceTablesTest, TwentyNinthFebruaryCountsOnlyInALeapYear) {
  ASSERT_TRUE(storetest::OpenTable<AttendanceData>(
      "AttendanceData", R"([{"code":1,"years":2019,"months":2,"days":29,"iconType1":0,"icon1":211,"quantity1":5}])"));
  // The same row is tried in both years: February 2027 has 28 days, so day 29 is skipped, while
  // 2028 has 29. Opening again needs no Close, since Open does that itself.
  for (const auto& [year, present] : {std::pair{2027, false}, std::pair{2028, true}}) {
    At(year, 2, 10);
    AttendanceControl::Open();
    EXPECT_EQ(AttendanceControl::Find(29) != nullptr, present) << year;
  }
}

TEST_F(AttendanceTablesTest, TheMonthsMilestonesInOrderAndTheLastOfThem) {
  ASSERT_TRUE(storetest::OpenTable<AttendanceConsecutiveData>("AttendanceConsecutiveData", R"([
    {"code":1,"iconType":0,"icon":211,"months":6,"consecutive":21,"quantity":3},
    {"code":2,"iconType":0,"icon":211,"months":6,"consecutive":7,"quantity":1},
    {"code":3,"iconType":0,"icon":211,"months":5,"consecutive":28,"quantity":9},
    {"code":4,"iconType":0,"icon":211,"months":6,"consecutive":14,"quantity":2}])"));
  // The clock has not been set yet; the empty display list alone gives the 0.
  EXPECT_EQ(AttendanceConsecutiveControl::LastConsecutive(), 0);  // closed
  At(2027, 6, 1);
  AttendanceConsecutiveControl::Open();
  std::vector<int> days;
  for (const auto* row : AttendanceConsecutiveControl::DisplayList()) days.push_back(row->Consecutive());
  // Table order is 21, 7, 28, 14. May's 28 must be filtered out, or it would also become the last
  // milestone below.
  EXPECT_EQ(days, (std::vector<int>{7, 14, 21}));
  EXPECT_EQ(AttendanceConsecutiveControl::LastConsecutive(), 21);
  // Code 3 belongs to May: finding by code covers every month, while the display list covers one.
  EXPECT_EQ(AttendanceConsecutiveControl::Find(3)->Item.Quantity, 9);

  // August has no milestones. Only the display list is rebuilt here; the rows read at Open stay.
  At(2027, 8, 1);
  AttendanceConsecutiveControl::UpdateDisplayList();
  EXPECT_TRUE(AttendanceConsecutiveControl::DisplayList().empty());
  EXPECT_EQ(AttendanceConsecutiveControl::LastConsecutive(), 0);
}

TEST_F(AttendanceTablesTest, OnlyIconCodesHaveAPathAndAMissingOneIsLookedUpAgain) {
  for (int16_t code : {200, 1000}) EXPECT_EQ(PackageItem(0, code, 1).IconPath(), nullptr) << code;
  // One object is asked twice, with its icon arriving in between, so a remembered null would fail
  // the second check.
  const PackageItem late(0, 212, 1);
  EXPECT_EQ(late.IconPath(), nullptr);
  OpenExtras(R"([{"code":212,"url":"http://cdn.test/212.png?1"}])");
  EXPECT_NE(late.IconPath(), nullptr);
  // The quantity alone is missing, which is enough to make an item invalid.
  EXPECT_FALSE(PackageItem(0, 211, std::nullopt).IsValid());
}

TEST_F(AttendanceTablesTest, AComebackRowGivesItsSevenDaysInOrder) {
  std::string row = R"([{"code":1)";
  // Day d gets d times 100, so day 3 is 300 and two swapped days would show in the quantities.
  for (int d = 1; d <= 7; ++d) {
    const std::string n = std::to_string(d);
    row += ",\"iconType" + n + "\":0,\"icon" + n + "\":211,\"localeName" + n + "\":40,\"quantity" + n + "\":" +
           std::to_string(d * 100);
  }
  row += "}]";
  ASSERT_TRUE(storetest::OpenTable<ComebackAttendanceData>("ComebackAttendanceData", row));
  ComebackAttendanceControl::Open();
  const ComebackAttendanceControl::Data* data = ComebackAttendanceControl::Find(1);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->Item.size(), 7u);
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(data->Item[static_cast<size_t>(d)].Quantity, (d + 1) * 100);
    EXPECT_EQ(data->Item[static_cast<size_t>(d)].LocaleName, 40);
  }
  EXPECT_EQ(ComebackAttendanceControl::Find(2), nullptr);
}

}  // namespace
}  // namespace gn
