/*
 * Checks the loading of master data against both the sample tables and small files written for
 * each test. The fixture gives each test a new temporary folder, Write fills it, and the test then
 * loads it and looks at the result through Find and Rows. The date tests work out the expected day
 * from the system clock themselves, so they hold on whatever day they run. The last test covers
 * the input that Load must refuse.
 */
#include "devserver/master_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {
namespace fs = std::filesystem;

class MasterDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("devserver_master_" + RandomHex(4));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The temporary stream is closed at the end of the statement, so the whole text is in the file
  // before Load reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
  fs::path folder_;
};

TEST_F(MasterDataTest, ReadsTheSampleSourceTables) {
  MasterData data = MasterData::Load(GN_CONTENT_DATA_DIR);
  ASSERT_TRUE(data.Has("MusicData"));
  const rapidjson::Value* music = data.Find("MusicData", 101);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ((*music)["code"].GetInt(), 101);
  // The two tables that name their record type inside the file.
  EXPECT_TRUE(data.Has("SpecialStoreData"));
  EXPECT_TRUE(data.Has("SpecialUserData"));
  EXPECT_FALSE(data.Has("dcs"));
  EXPECT_FALSE(data.Rows("GameConfigData").empty());
}

TEST_F(MasterDataTest, BothFileFormsAndLookups) {
  // Code 2 stands before code 1 so that file order and code order can be told apart; the comma
  // before the bracket checks that trailing commas are accepted.
  Write("MusicData.json", R"([{"code":2,"a":1},{"code":1,"a":2},])");
  // The file name differs from the table name inside, and the code does not fit in 32 bits.
  Write("x.json", R"({"table":"CardData","rows":[{"code":9000000000}]})");
  // Load would throw on this text if it did not select files by their extension.
  Write("notes.txt", "not a table");
  MasterData data = MasterData::Load(folder_.string());
  EXPECT_EQ(data.Tables(), (std::vector<std::string>{"CardData", "MusicData"}));
  ASSERT_EQ(data.Rows("MusicData").size(), 2u);
  EXPECT_EQ((*data.Rows("MusicData")[0])["code"].GetInt(), 2);  // file order
  EXPECT_EQ((*data.Find("MusicData", 1))["a"].GetInt(), 2);
  EXPECT_NE(data.Find("CardData", 9000000000), nullptr);
  EXPECT_EQ(data.Find("MusicData", 3), nullptr);
  EXPECT_EQ(data.Find("NoData", 1), nullptr);
  EXPECT_TRUE(data.Rows("NoData").empty());
}

TEST_F(MasterDataTest, RelativeDaysBecomeTimes) {
  // "now-x" is shorter than the shortest valid form and "now-1234567d" has seven digits, so both
  // must come through unchanged.
  Write("WorldRecordData.json", R"([{"code":1,"startAt":"now-10d","endAt":"now+2d","note":"now-x","b":"now-1234567d"}])");
  MasterData data = MasterData::Load(folder_.string());
  const rapidjson::Value& row = *data.Find("WorldRecordData", 1);
  ASSERT_TRUE(row["startAt"].IsInt64());
  // Both times come from one reading of today's start, so the distance is exact: 2 - (-10) = 12
  // days.
  EXPECT_EQ(row["endAt"].GetInt64() - row["startAt"].GetInt64(), 12 * 86'400'000LL);
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  EXPECT_LT(row["startAt"].GetInt64(), now);
  EXPECT_GT(row["endAt"].GetInt64(), now);
  EXPECT_STREQ(row["note"].GetString(), "now-x");
  EXPECT_TRUE(row["b"].IsString());  // more than six digits: left as text
  // The sample: one event runs now.
  MasterData sample = MasterData::Load(GN_CONTENT_DATA_DIR);
  const rapidjson::Value& running = *sample.Find("WorldRecordData", 1);
  EXPECT_LT(running["startAt"].GetInt64(), now);
  EXPECT_GT(running["endAt"].GetInt64(), now);
}

TEST_F(MasterDataTest, RelativeYearsBecomeTodaysDateInAnEarlierYear) {
  // Members a to d each miss the form: no digits, a plus sign, five digits, and no year count
  // after "day:". Only releaseDate and e are to be converted.
  Write("MusicData.json",
        R"([{"code":1,"releaseDate":"now-8y","a":"now-y","b":"now+2y","c":"now-12345y","d":"day:now-x","e":"day:now-24y"}])");
  MasterData data = MasterData::Load(folder_.string());
  const rapidjson::Value& row = *data.Find("MusicData", 1);
  // Today on the server's wall clock (UTC+9), as a calendar date.
  using namespace std::chrono;
  // Shifting by nine hours before cutting to days gives the wall clock's date; between 15:00 and
  // 24:00 UTC that is already the next day.
  const auto wallNow = system_clock::now() + hours(9);
  const year_month_day today{floor<days>(wallNow)};
  ASSERT_TRUE(row["releaseDate"].IsInt64());
  const year_month_day release{floor<days>(sys_time<milliseconds>(milliseconds(row["releaseDate"].GetInt64())) + hours(9))};
  EXPECT_EQ(release.year(), today.year() - years(8));
  EXPECT_EQ(release.month(), today.month());
  EXPECT_EQ(release.day(), today.day());  // a multiple of four years keeps 29 February too
  // The wall clock's offset is a whole number of hours, so a day's start divides evenly by
  // 3,600,000 ms.
  EXPECT_EQ(row["releaseDate"].GetInt64() % 3'600'000, 0) << "the day's start";
  char expected[40];
  std::snprintf(expected, sizeof expected, "%04d-%02u-%02u", static_cast<int>(today.year()) - 24,
                static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
  EXPECT_STREQ(row["e"].GetString(), expected);
  for (const char* kept : {"a", "b", "c", "d"}) EXPECT_TRUE(row[kept].IsString()) << kept;
}

TEST_F(MasterDataTest, RefusesWhatIsNoTableNamingTheFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"not JSON", "[{"},
      {"no rows", R"({"table":"A"})"},
      {"no array", R"({"code":1})"},
      {"a row that is no object", "[1]"},
      {"no code", R"([{"name":"x"}])"},
      {"a text code", R"([{"code":"1"}])"},
      {"a code twice", R"([{"code":1},{"code":1}])"},
  };
  // Both objects in the list fail the same check, since one lacks "rows" and the other lacks both
  // members.
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Write("Bad.json", text);
    try {
      MasterData::Load(folder_.string());
      // Reached only if Load accepts the file; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
    }
  }
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  Write("A.json", R"([{"code":1}])");
  // An empty row list is valid in itself, so the refusal can only come from the name A, which
  // A.json already took from its file name.
  Write("B.json", R"({"table":"A","rows":[]})");
  EXPECT_THROW(MasterData::Load(folder_.string()), std::runtime_error);
}

}  // namespace
}  // namespace gn::devserver
