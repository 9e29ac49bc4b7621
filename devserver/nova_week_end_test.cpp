// The nova week's end on the stand-in server: every player who played the
// week ranked by the week's total (ties share a place), rewarded once at the
// first nova call after the week's end from the reward table (place rows
// first, then the percentage rows), and the reward claimed once.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "devserver/dev_server.h"
#include "devserver/master_data.h"
#include "devserver/nova_league_commands.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";
constexpr int64_t kDay = 24LL * 3600 * 1000;
constexpr int64_t kWeek = 7 * kDay;
// Monday 2026-01-05 00:00 at UTC+9.
constexpr int64_t kMonday = 1767538800000;

// First place: 50 free diamonds and 100 free rhythm points (a switched-off
// item left out); places 2 and 3: 30 free diamonds; top 10 %: 20; top 50 %:
// 10; the rest: a row whose item text is no JSON array.
const char* kRewardTable =
    R"([{"code":0,"gradeMin":0,"gradeMax":1,)"
    R"("rewardItem":"[{\"id\":9,\"quantity\":50,\"enable\":true},{\"id\":10,\"quantity\":100,\"enable\":true},{\"id\":5,\"quantity\":7,\"enable\":false}]"},)"
    R"({"code":1,"gradeMin":1,"gradeMax":3,"rewardItem":"[{\"id\":9,\"quantity\":30,\"enable\":true}]"},)"
    R"({"code":2,"gradeMin":null,"gradeMax":null,"rangeMin":1,"rangeMax":10,"rewardItem":"[{\"id\":9,\"quantity\":20,\"enable\":true}]"},)"
    R"({"code":3,"gradeMax":0,"rangeMin":10,"rangeMax":50,"rewardItem":"[{\"id\":9,\"quantity\":10,\"enable\":true}]"},)"
    R"({"code":4,"rangeMin":50,"rangeMax":100,"rewardItem":"{broken"}])";

class NovaWeekEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("gn_nova_end_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "master");
    std::ofstream(root_ / "master/VintreStageRewardData.json") << kRewardTable;
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.masterFolder = (root_ / "master").string();
    server_ = std::make_unique<DevServer>(config);
    At(kMonday + kDay);
    for (const char* name : {"Ann", "Bo", "Cy", "Di", "Ed"}) ids_.push_back(Player(name));
    // The first call lays the nova tables out.
    ASSERT_EQ(Call(ids_[0], "getRank")["code"].GetInt(), 1000);
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  void At(int64_t ms) {
    server_->Clock().Set(ms);
    for (auto& [id, token] : tokens_) {
      token = server_->State().IssueNextAccessToken(id);
      server_->State().ApplyNextAccessToken(id);
    }
  }
  int64_t Player(const std::string& name) {
    const auto row = server_->State().CreatePlayer();
    server_->State().MakeAccount(row.objectId, name, 0);
    tokens_[row.objectId] = row.accessToken;
    return row.objectId;
  }
  // A played day of the week starting at `week`.
  void PlayDay(int64_t id, int64_t week, int32_t day, int64_t score, int32_t plays = 1) {
    Exec("INSERT INTO nova_day (object_id, week_start, day, music, score, play_count) VALUES (" +
         std::to_string(id) + ", " + std::to_string(week) + ", " + std::to_string(day) + ", 101, " +
         std::to_string(score) + ", " + std::to_string(plays) + ")");
  }
  void Exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(server_->State().db(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  rapidjson::Document Call(int64_t id, const std::string& method) {
    const std::string envelope = R"({"class":"NovaLeague","method":")" + method + R"(","params":[)" +
                                 std::to_string(id) + ",\"" + tokens_[id] + "\"]}";
    auto reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(OpenBody(kKey, kIv, reply.body)->c_str());
    return doc;
  }
  int64_t Count(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(server_->State().db(), sql.c_str(), -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const int64_t n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
  }
  int64_t Wallet(int64_t id, const std::string& kind) {
    return Count("SELECT COALESCE(SUM(amount), 0) FROM wallet WHERE owner = " + std::to_string(id) +
                 " AND kind = '" + kind + "'");
  }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  std::map<int64_t, std::string> tokens_;
  std::vector<int64_t> ids_;
};

TEST_F(NovaWeekEndTest, TheWeeksEndRewardsEveryPlayerOnceAndEachClaimIsTakenOnce) {
  const int64_t ann = ids_[0], bo = ids_[1], cy = ids_[2], di = ids_[3], ed = ids_[4];
  PlayDay(ann, kMonday, 1, 600);
  PlayDay(ann, kMonday, 2, 300);
  PlayDay(bo, kMonday, 1, 500);
  PlayDay(cy, kMonday, 3, 500);
  PlayDay(di, kMonday, 1, 100);
  PlayDay(ed, kMonday, 1, 0, 0);  // opened the day, never played: not ranked
  EXPECT_FALSE(Call(ann, "getRank")["result"]["isReceived"].GetBool());
  EXPECT_EQ(Call(ann, "getVintreStageReword")["code"].GetInt(), -11001) << "before the week's end";

  At(kMonday + kWeek + 1000);
  const auto rank = Call(bo, "getRank");
  ASSERT_EQ(rank["code"].GetInt(), 1000);
  EXPECT_TRUE(rank["result"]["isReceived"].GetBool());
  EXPECT_EQ(rank["result"]["rank"].GetInt64(), -1) << "no play in the new week";
  // The grants were applied at the week's end, before any claim.
  EXPECT_EQ(Wallet(ann, "freeDiamond"), 50);
  EXPECT_EQ(Wallet(ann, "freeRhythmPoint"), 100);
  EXPECT_EQ(Wallet(ann, "rhythmPoint"), 0) << "the switched-off item";

  struct Expect {
    int64_t id;
    int64_t rank, score;
    double rate;
    int64_t freeDiamonds;
    size_t grants;
  };
  const Expect table[] = {
      {ann, 0, 900, 25.0, 50, 2},
      {bo, 1, 500, 50.0, 30, 1},  // a tie shares the place
      {cy, 1, 500, 50.0, 30, 1},
      {di, 3, 100, 100.0, 0, 0},  // the broken row grants nothing
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(e.id);
    const auto claim = Call(e.id, "getVintreStageReword");
    ASSERT_EQ(claim["code"].GetInt(), 1000);
    const auto& r = claim["result"];
    EXPECT_EQ(r["turn"].GetInt(), 1);
    EXPECT_EQ(r["rank"].GetInt64(), e.rank);
    EXPECT_EQ(r["score"].GetInt64(), e.score);
    EXPECT_DOUBLE_EQ(r["rate"].GetDouble(), e.rate);
    ASSERT_TRUE(r["reward"].IsArray());
    EXPECT_EQ(r["reward"].Size(), e.grants);
    EXPECT_TRUE(r.HasMember("leaderCard"));
    EXPECT_EQ(Wallet(e.id, "freeDiamond"), e.freeDiamonds);
    EXPECT_EQ(Call(e.id, "getVintreStageReword")["code"].GetInt(), -11003) << "a second time";
    EXPECT_FALSE(Call(e.id, "getRank")["result"]["isReceived"].GetBool());
  }
  EXPECT_EQ(Call(ed, "getVintreStageReword")["code"].GetInt(), -11001) << "no play, no claim";
  EXPECT_FALSE(Call(ed, "getRank")["result"]["isReceived"].GetBool());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM nova_claim"), 4);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM nova_settled"), 1);
  EXPECT_EQ(Wallet(ann, "freeDiamond"), 50) << "granted once";

  // The next week's end numbers its turn on; a player without a play in it
  // has nothing to claim, and the older claim is not offered again.
  PlayDay(bo, kMonday + kWeek, 2, 40);
  At(kMonday + 2 * kWeek + 1000);
  EXPECT_FALSE(Call(ann, "getRank")["result"]["isReceived"].GetBool());
  EXPECT_EQ(Call(ann, "getVintreStageReword")["code"].GetInt(), -11001);
  const auto second = Call(bo, "getVintreStageReword");
  ASSERT_EQ(second["code"].GetInt(), 1000);
  EXPECT_EQ(second["result"]["turn"].GetInt(), 2);
  EXPECT_EQ(second["result"]["rank"].GetInt64(), 0);
  EXPECT_EQ(Wallet(bo, "freeDiamond"), 30 + 50);
}

TEST(NovaRewardRows, APlaceRowFirstThenTheSmallestPercentageRowHoldingTheRate) {
  const auto root = std::filesystem::temp_directory_path() / ("gn_nova_rows_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  std::ofstream(root / "VintreStageRewardData.json") << kRewardTable;
  const MasterData master = MasterData::Load(root.string());
  std::filesystem::remove_all(root);
  struct Case {
    int64_t place;
    double rate;
    int64_t code;
  };
  const Case cases[] = {
      {0, 0.01, 0},  {1, 40.0, 1}, {2, 60.0, 1},  // places 1 to 3 by place
      {3, 0.5, 2},   {3, 10.0, 2},               // below and at the upper bound
      {3, 10.01, 3}, {50, 50.0, 3}, {60, 75.0, 4}, {99, 100.0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.place) + " / " + std::to_string(c.rate));
    const rapidjson::Value* row = nova::RewardRowOf(&master, c.place, c.rate);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)["code"].GetInt64(), c.code);
  }
  EXPECT_EQ(nova::RewardRowOf(nullptr, 0, 1.0), nullptr);
}

}  // namespace
}  // namespace gn::devserver
