// The league week's end on the stand-in server: settled once at the first
// league call after it, each member's new class and reward granted and kept
// as a claim taken once; the jump-up after the claim with a ticket; the gifts
// of a completion that overtakes members of the group.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "devserver/command_rows.h"
#include "devserver/dev_server.h"
#include "devserver/league_week_end.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";
constexpr int64_t kDay = 24LL * 3600 * 1000;
constexpr int64_t kWeek = 7 * kDay;
// Monday 2026-01-05 00:00 at UTC+9.
constexpr int64_t kMonday = 1767538800000;

class LeagueWeekEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("gn_week_end_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "master");
    // Groups of three; class 0 promotes its best two and relegates none,
    // class 1 promotes one and relegates one.
    std::ofstream(root_ / "master/GameConfigData.json") << R"([{"code":17,"integerValue":3}])";
    std::ofstream(root_ / "master/LeagueWeeklyInfoData.json")
        << R"([{"code":0,"promote":2,"degrade":0},{"code":1,"promote":1,"degrade":1}])";
    // Class 0: a base row (free rhythm points 100), a bonus row in force,
    // one out of its window, and a first-place row (free diamonds 50).
    std::ofstream(root_ / "master/LeagueWeeklyRewardData.json")
        << R"([{"code":1,"paymentCategory":10,"leagueClass":0,"grade":0,"quantity":100},)"
           R"({"code":1001,"paymentCategory":10,"leagueClass":0,"grade":0,"quantity":20,"startAt":0,"endAt":9999999999999},)"
           R"({"code":1002,"paymentCategory":10,"leagueClass":0,"grade":0,"quantity":7,"startAt":0,"endAt":1000},)"
           R"({"code":1101,"paymentCategory":9,"leagueClass":0,"grade":1,"quantity":50}])";
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.masterFolder = (root_ / "master").string();
    server_ = std::make_unique<DevServer>(config);
    At(kMonday + kDay);
    a_ = Player("Ann");
    b_ = Player("Bo");
    c_ = Player("Cy");
    for (int64_t p : {a_, b_, c_}) EXPECT_EQ(Call(p, "getRank")["code"].GetInt(), 1000);
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  void At(int64_t ms) {
    server_->Clock().Set(ms);
    // Tokens live a day: log every player in again.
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
  void Play(int64_t id, int32_t music, int32_t score, int64_t at) {
    PlayRow play;
    play.objectId = id;
    play.musicId = music;
    play.score = score;
    play.playedAt = at;
    server_->Plays().AddPlay(play);
  }
  rapidjson::Document Call(int64_t id, const std::string& method, const std::string& clazz = "LeagueWeekly") {
    const std::string envelope = R"({"class":")" + clazz + R"(","method":")" + method + R"(","params":[)" +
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
  void Sql(const std::string& sql) { sqlite3_exec(server_->State().db(), sql.c_str(), nullptr, nullptr, nullptr); }
  void GiveTicket(int64_t id) {
    sqlite3_exec(server_->State().db(),
                 ("INSERT INTO held_item (owner, kind, code, count) VALUES (" + std::to_string(id) + ", 25, 1, 1)")
                     .c_str(),
                 nullptr, nullptr, nullptr);
  }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  std::map<int64_t, std::string> tokens_;
  int64_t a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(LeagueWeekEndTest, TheWeeksEndSettlesOnceAndEachClaimIsTakenOnce) {
  Play(a_, 101, 900, kMonday + kDay);
  Play(b_, 101, 500, kMonday + kDay);
  Play(c_, 101, 100, kMonday + kDay);
  PlayerLook look;
  look.profileCode = 1001;
  look.leaderCardId = 111;
  look.leaderGrade = 3;
  look.leaderLevel = 20;
  server_->Plays().SetLook(a_, look);
  EXPECT_EQ(Call(a_, "getReward")["code"].GetInt(), -11001) << "before the week's end";
  At(kMonday + kWeek + 1000);
  const auto first = Call(a_, "getReward");
  ASSERT_EQ(first["code"].GetInt(), 1000);
  const auto& r = first["result"];
  EXPECT_EQ(r["leagueClass"].GetInt(), 0);
  EXPECT_EQ(r["updateClass"].GetInt(), 1) << "first of three, two promoted";
  EXPECT_EQ(r["jumpedClass"].GetInt(), 2);
  ASSERT_EQ(r["reward"].Size(), 1u) << "the first-place row alone";
  EXPECT_EQ(r["reward"][0]["item"].GetInt(), 9);
  EXPECT_EQ(r["reward"][0]["quantity"].GetInt(), 50);
  ASSERT_EQ(r["rankInfo"].Size(), 3u);
  EXPECT_EQ(r["rankInfo"][0]["objectID"].GetInt64(), a_);
  EXPECT_EQ(r["rankInfo"][0]["totalScore"].GetInt(), 900);
  // Each row is the member as the week's rows show them: nickname, profile
  // and leader card (none for a member without one).
  EXPECT_STREQ(r["rankInfo"][0]["nickname"].GetString(), "Ann");
  EXPECT_EQ(r["rankInfo"][0]["profileImage"].GetInt(), 1001);
  EXPECT_EQ(r["rankInfo"][0]["leaderCard"]["c"].GetInt(), 111);
  EXPECT_EQ(r["rankInfo"][0]["leaderCard"]["g"].GetInt(), 3);
  EXPECT_EQ(r["rankInfo"][0]["leaderCard"]["l"].GetInt(), 20);
  EXPECT_TRUE(r["rankInfo"][1]["leaderCard"].IsNull());
  EXPECT_TRUE(r["rankInfo"][1]["profileImage"].IsNull());
  EXPECT_EQ(Call(a_, "getReward")["code"].GetInt(), -11003) << "a second time";
  const auto third = Call(c_, "getReward");
  ASSERT_EQ(third["code"].GetInt(), 1000);
  EXPECT_EQ(third["result"]["updateClass"].GetInt(), 0) << "third: no promotion, class 0 relegates none";
  ASSERT_EQ(third["result"]["reward"].Size(), 2u) << "the base row and the bonus row in force";
  // The grants were applied once, at the week's end.
  EXPECT_EQ(Wallet(c_, "freeRhythmPoint"), 120);
  EXPECT_EQ(Wallet(a_, "freeDiamond"), 50);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM league_claim"), 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM league_settled"), 1);
  // The new week forms in the new class.
  const auto week = Call(a_, "getRank");
  EXPECT_EQ(week["result"]["leagueClass"].GetInt(), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM league_claim WHERE taken = 1"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM league_settled"), 1) << "settled once";
  // A claim left open past the next week's end is over.
  At(kMonday + 2 * kWeek + 1000);
  EXPECT_EQ(Call(b_, "getReward")["code"].GetInt(), -11002);
}

TEST_F(LeagueWeekEndTest, AJumpUpNeedsTheTakenClaimATicketAndNoPlayOfTheNewWeek) {
  Play(a_, 101, 900, kMonday + kDay);
  At(kMonday + kWeek + 1000);
  EXPECT_EQ(Call(a_, "jumpUp")["code"].GetInt(), -1000) << "before the claim";
  ASSERT_EQ(Call(a_, "getReward")["code"].GetInt(), 1000);
  EXPECT_EQ(Call(a_, "jumpUp")["code"].GetInt(), -1000) << "no ticket";
  GiveTicket(a_);
  EXPECT_EQ(Call(a_, "jumpUp")["code"].GetInt(), 1000);
  EXPECT_EQ(Count("SELECT count FROM held_item WHERE kind = 25 AND owner = " + std::to_string(a_)), 0);
  EXPECT_EQ(Count("SELECT league_class FROM league_player WHERE object_id = " + std::to_string(a_)), 2);
  GiveTicket(a_);
  EXPECT_EQ(Call(a_, "jumpUp")["code"].GetInt(), -1000) << "once";
  EXPECT_EQ(Call(a_, "getRank")["result"]["leagueClass"].GetInt(), 2);

  // After a play of the new week the offer has passed.
  ASSERT_EQ(Call(b_, "getReward")["code"].GetInt(), 1000);
  GiveTicket(b_);
  Play(b_, 101, 10, kMonday + kWeek + 2000);
  EXPECT_EQ(Call(b_, "jumpUp")["code"].GetInt(), -1000);
}

// A ticket granted as a reward and one bought in the special store are both
// held (the store's count answers their sum) and both spent by a jump-up.
TEST_F(LeagueWeekEndTest, GrantedAndBoughtTicketsAreHeldAndSpentAlike) {
  Play(a_, 101, 900, kMonday + kDay);
  At(kMonday + kWeek + 1000);
  ASSERT_EQ(Call(a_, "getReward")["code"].GetInt(), 1000);
  GiveTicket(a_);
  Call(a_, "getConsumableItemCount", "Store");  // the store's rows exist
  sqlite3_exec(server_->State().db(),
               ("INSERT INTO store_ticket (owner, category, code, count) VALUES (" + std::to_string(a_) + ", 25, 1, 1)")
                   .c_str(),
               nullptr, nullptr, nullptr);
  rapidjson::Document held = Call(a_, "getConsumableItemCount", "Store");
  ASSERT_EQ(held["code"].GetInt(), 1000);
  ASSERT_EQ(held["result"].Size(), 1u);
  EXPECT_EQ(held["result"][0]["category"].GetInt(), 25);
  EXPECT_EQ(held["result"][0]["count"].GetInt(), 2);

  // With no granted one left, a bought one serves.
  Sql("DELETE FROM held_item WHERE kind = 25");
  EXPECT_EQ(Call(a_, "jumpUp")["code"].GetInt(), 1000);
  EXPECT_EQ(Count("SELECT count FROM store_ticket WHERE category = 25 AND owner = " + std::to_string(a_)), 0);
  EXPECT_EQ(Call(a_, "getConsumableItemCount", "Store")["result"].Size(), 0u);
}

TEST_F(LeagueWeekEndTest, AnOvertakingCompletionLeavesOneGiftPerMemberPassed) {
  Play(a_, 101, 900, kMonday + kDay);
  Play(b_, 101, 500, kMonday + kDay);
  // A stand-in completion that records a play of 1000 for its player.
  server_->Commands().Add("Game", "stageComplete", [this](const CommandCall& call) {
    Play(call.User().objectId, 102, 1000, kMonday + kDay + 5);
    return CommandAnswer{};
  });
  AddLeagueWeekEndCommands(server_->Commands(), server_->Plays(), server_->Cards());
  ASSERT_EQ(Call(c_, "stageComplete", "Game")["code"].GetInt(), 1000);
  const int32_t had = server_->State().Find(a_)->freeHeadphone;
  const auto gifts = Call(a_, "takeLeagueGiftAll");
  ASSERT_EQ(gifts["code"].GetInt(), 1000);
  ASSERT_EQ(gifts["result"].Size(), 1u);
  EXPECT_EQ(gifts["result"][0]["senderID"].GetInt64(), c_);
  EXPECT_EQ(gifts["result"][0]["quantity"].GetInt(), 1);
  EXPECT_EQ(server_->State().Find(a_)->freeHeadphone, had + 1);
  EXPECT_EQ(Call(a_, "takeLeagueGiftAll")["result"].Size(), 0u) << "taken once";
  EXPECT_EQ(Call(b_, "takeLeagueGiftAll")["result"].Size(), 1u);
  EXPECT_EQ(Call(c_, "takeLeagueGiftAll")["result"].Size(), 0u) << "the overtaker receives none";
}

TEST(LeagueWeekEndRules, SlotsAndClassChanges) {
  struct Case {
    int32_t i, count, promote, degrade, leagueClass;
    int32_t slot, updated;
  };
  const Case cases[] = {
      {0, 3, 2, 0, 0, 0, 1},    {1, 3, 2, 0, 0, 1, 1},     {2, 3, 2, 0, 0, 2, 0},
      {0, 3, 0, 3, 14, 17, 13}, {2, 3, 0, 3, 14, 19, 13},  {0, 20, 3, 3, 14, 0, 14},
      {19, 20, 3, 3, 0, 19, 0}, {10, 20, 3, 3, 5, 10, 5},
  };
  for (const Case& c : cases) {
    const int32_t slot = league::SlotOf(c.i, c.count, 20, c.promote);
    EXPECT_EQ(slot, c.slot) << c.i << "/" << c.count;
    EXPECT_EQ(league::UpdatedClass(c.leagueClass, slot, 20, c.promote, c.degrade), c.updated) << c.i << "/" << c.count;
  }
}

}  // namespace
}  // namespace gn::devserver
