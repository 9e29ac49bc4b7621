// The stand-in server's missions: instances made per player and period from
// the master data, progress counted at stage completions and pushed with the
// completion's answer, and claims that pay once.

#include "devserver/mission_commands.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
// Requests are sealed and replies opened with this same value, which HandleGame also receives.
const std::string kIv = "ABCDEFGHIJKLMNOP";

// Wall time of the server (UTC+9) as Unix ms.
int64_t Wall(int y, int mo, int d, int h, int mi = 0) {
  // timegm reads the fields as UTC whatever the machine's time zone, and taking off nine hours
  // then makes them UTC+9. Sunday 02:00 thus becomes Saturday 17:00 UTC.
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  return static_cast<int64_t>(timegm(&t)) * 1000 - 9 * 3'600'000;
}

// Runs a real server on a small catalogue in a temporary folder, with two players. The tests go
// through sealed requests, so parsing, dispatch and the pushed answer are covered along with the
// counting.
class MissionRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("gn_mission_" + std::to_string(::getpid()));
    // The folders come first, because an ofstream does not create missing directories and would
    // fail silently.
    std::filesystem::create_directories(root_ / "master");
    std::filesystem::create_directories(root_ / "content/qsv");
    std::filesystem::create_directories(root_ / "content/server");
    // The single song is not hidden, so a draw always lands on it and just the difficulty varies.
    // Its oneStarMaxMiss of 30 lies between the 1 miss of the cleared plays and the 40 of the
    // failed one.
    std::ofstream(root_ / "master/MusicData.json")
        << R"([{"code":101,"groupData":3,"qsvHard":"cdn:qsv/101_13.qsv?1","qsvEasy":"cdn:qsv/101_13.qsv?1",)"
           R"("qsvNormal":"cdn:qsv/101_13.qsv?1","oneStarMaxMiss":30,"twoStarMaxMiss":15,"threeStarMaxMiss":5}])";
    std::ofstream(root_ / "content/qsv/101_13.qsv") << "chart";
    std::ofstream(root_ / "content/qsv/101_13.qsv.notes") << 100;
    // Covers a song mission, a mission of any play, both all-clears used below, and type 5001,
    // which is outside the daily and weekly ranges.
    std::ofstream(root_ / "master/MissionDetailData.json")
        << R"([{"code":1,"type":1,"conditionScript":"{}"},{"code":2,"type":1000,"conditionScript":"{\"play\":1}"},)"
           R"({"code":3,"type":5,"conditionScript":""},{"code":4,"type":1006,"conditionScript":""},)"
           R"({"code":5,"type":5001,"conditionScript":""}])";
    // Codes 1 and 2 share a detail row but have targets 1 and 2, so one matching play finishes the
    // first and leaves the second in progress. Code 50 points to the type 5001 row and must not
    // show up.
    std::ofstream(root_ / "master/MissionData.json")
        << R"([{"code":1,"conditionCode":1,"value":1,"rewardQuantity":10},)"
           R"({"code":2,"conditionCode":1,"value":2,"rewardQuantity":10},)"
           R"({"code":9,"conditionCode":3,"value":2,"rewardQuantity":50},)"
           R"({"code":11,"conditionCode":2,"value":1,"rewardQuantity":1000},)"
           R"({"code":19,"conditionCode":4,"value":1,"rewardQuantity":100},)"
           R"({"code":50,"conditionCode":5,"value":1,"rewardQuantity":1}])";
    std::ofstream(root_ / "content/server/mission_rewards.json")
        << R"([{"code":1,"item":9,"balance":"freeDiamond"},{"code":2,"item":9,"balance":"freeDiamond"},)"
           R"({"code":9,"item":9,"balance":"freeDiamond"},{"code":11,"item":10,"balance":"freeRhythmPoint"},)"
           R"({"code":19,"item":9,"balance":"freeDiamond"}])";
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.masterFolder = (root_ / "master").string();
    config.contentFolder = (root_ / "content").string();
    server_ = std::make_unique<DevServer>(config);
    // Leaves room to cross a day change on Sunday and a week change on Monday by moving the clock
    // forward only.
    server_->Clock().Set(Wall(2026, 12, 26, 10));  // a Saturday
    // Pointers let the loop fill both members in place.
    for (auto* p : {&me_, &other_}) {
      *p = server_->State().CreatePlayer();
      server_->State().SetTutorialStep(p->objectId, 1);
      server_->State().SetHeadphones(p->objectId, 50, server_->State().Now());
    }
  }
  void TearDown() override {
    // The server goes before the folder it was configured with is deleted.
    server_.reset();
    std::filesystem::remove_all(root_);
  }

  // Moves the server clock; the players' tokens are renewed as a login would.
  void SetClock(int64_t ms) {
    server_->Clock().Set(ms);
    for (auto* p : {&me_, &other_}) {
      // The new token is written into the member itself, because Call puts the row's token into
      // its envelope. Requests after a clock change must therefore use me_ or other_ and not an
      // older copy.
      p->accessToken = server_->State().IssueNextAccessToken(p->objectId);
      server_->State().ApplyNextAccessToken(p->objectId);
    }
  }
  rapidjson::Document Call(const PlayerRow& p, const std::string& clazz, const std::string& method,
                           const std::string& rest = "") {
    // The rest is spliced in as raw JSON after the id and the token, so it must begin with a
    // comma: ",7" makes 7 the third parameter, which the server reads as index 2.
    const std::string envelope = R"({"class":")" + clazz + R"(","method":")" + method + R"(","params":[)" +
                                 std::to_string(p.objectId) + ",\"" + p.accessToken + "\"" + rest + "]}";
    auto reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(OpenBody(kKey, kIv, reply.body)->c_str());
    EXPECT_TRUE(doc.IsObject());
    return doc;
  }
  // The difficulty drawn for a mission instance.
  int Drawn(const PlayerRow& p, int64_t code) {
    auto doc = Call(p, "Mission", "getMissionList");
    // Works for missions whose condition has a "difficult" key, here codes 1 and 2; reading it
    // from another mission would trip RapidJSON's assertion.
    for (const auto& m : doc["result"].GetArray())
      if (m["code"].GetInt64() == code) return m["conditionScript"]["difficult"].GetInt();
    ADD_FAILURE() << "no mission " << code;
    return -1;
  }
  // code -> progressId of the player's current missions.
  std::map<int64_t, int64_t> List(const PlayerRow& p) {
    auto doc = Call(p, "Mission", "getMissionList");
    EXPECT_EQ(doc["code"].GetInt(), 1000);
    std::map<int64_t, int64_t> out;
    // A code appears once in a list, since a player has one instance of a row per period, so no
    // entry overwrites another.
    for (const auto& m : doc["result"].GetArray()) out[m["code"].GetInt64()] = m["progressId"].GetInt64();
    return out;
  }
  // A play of song 101 (cleared with few misses); answers the pushed mission states.
  std::vector<std::pair<int64_t, int32_t>> Play(const PlayerRow& p, int misses = 1, int difficult = 2) {
    auto start = Call(p, "Game", "stageStart", ",101," + std::to_string(difficult) + ",0");
    EXPECT_EQ(start["code"].GetInt(), 1000);
    // The value under "musicID" is handed back to stageComplete as the session; it is not taken to
    // be song 101.
    const int64_t session = start["result"]["musicID"].GetInt64();
    auto done = Call(p, "Game", "stageComplete",
                     "," + std::to_string(session) + ",1000," + std::to_string(misses) + ",2,3,4,9,0,false,0,2,3,4");
    EXPECT_EQ(done["code"].GetInt(), 1000);
    return Pushed(done);
  }
  static std::vector<std::pair<int64_t, int32_t>> Pushed(const rapidjson::Document& doc) {
    std::vector<std::pair<int64_t, int32_t>> out;
    // An answer that changed no mission may carry no pushes, which counts as an empty result.
    if (!doc.HasMember("invoke")) return out;
    for (const auto& inv : doc["invoke"].GetArray()) {
      if (std::string(inv["method"].GetString()) != "updateMissionProgress") continue;
      // Keeps the order in which the server sent them, so the comparisons in the tests check the
      // order too.
      for (const auto& m : inv["params"].GetArray()) out.emplace_back(m["code"].GetInt64(), m["status"].GetInt());
    }
    return out;
  }
  // Reads the stored balance directly, so a claim is checked against the database and not just
  // against its own answer.
  int64_t Balance(const PlayerRow& p, const char* kind) { return Wallet(server_->State().db()).Get(p.objectId, kind); }
  // Gives the answer's code: 1000 for a paid claim, otherwise the error.
  int Claim(const PlayerRow& p, int64_t progressId) {
    return Call(p, "Mission", "getMissionReward", "," + std::to_string(progressId))["code"].GetInt();
  }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow me_, other_;
};

TEST_F(MissionRowsTest, EachPeriodMakesItsOwnInstancesOfTheDailyAndWeeklyRows) {
  const auto first = List(me_);
  // Six mission rows give five instances, as the row with type 5001 is skipped.
  EXPECT_EQ(first.size(), 5u) << "the event kind is no daily or weekly mission";
  EXPECT_EQ(List(me_), first) << "the same period answers the same instances";
  std::set<int64_t> ids;
  for (auto [code, id] : List(other_)) ids.insert(id);
  // Progress ids come from one table for all players, so an overlap would mean a shared instance.
  for (auto [code, id] : first) EXPECT_FALSE(ids.count(id)) << "each player has instances of his own";

  SetClock(Wall(2026, 12, 27, 2));  // Sunday 02:00: a new day, the same week
  const auto sunday = List(me_);
  // Code 1 is daily and gets a new id, while code 11 is weekly and keeps its own until Monday.
  EXPECT_NE(sunday.at(1), first.at(1));
  EXPECT_EQ(sunday.at(11), first.at(11));
  // One minute before the turn, which catches a period that changes at midnight instead of 02:00.
  SetClock(Wall(2026, 12, 28, 1, 59));  // still Sunday's day and week
  EXPECT_EQ(List(me_), sunday);
  SetClock(Wall(2026, 12, 28, 2));  // Monday 02:00: a new week
  EXPECT_NE(List(me_).at(11), first.at(11));
}

TEST_F(MissionRowsTest, PlaysAdvanceTheMatchingMissionsAndPushThem) {
  List(me_);
  // The difficulties are drawn per instance and may or may not agree, so the expectation is built
  // from them instead of being fixed.
  const int d1 = Drawn(me_, 1), d2 = Drawn(me_, 2);
  // Missions come daily first and then by id, hence 1, 2, 11. Code 1 reaches its target of 1 and
  // turns claimable, code 2 would stand at 1 of 2, and code 11 accepts any play.
  std::vector<std::pair<int64_t, int32_t>> expected{{1, 1}};
  if (d2 == d1) expected.emplace_back(2, 0);  // one of its two plays
  expected.emplace_back(11, 1);
  EXPECT_EQ(Play(me_, 1, d1), expected) << "song missions of another difficulty do not advance";
  // The difficulty matches again, so it is the failed clear that holds back codes 1 and 2; their
  // conditions have no "play" key, while code 11 has "play":1.
  EXPECT_EQ(Play(me_, 40, d1), (std::vector<std::pair<int64_t, int32_t>>{{11, 1}}))
      << "a failed play counts only for the mission of any play";
  auto doc = Call(me_, "Mission", "getMissionList");
  for (const auto& m : doc["result"].GetArray()) {
    if (m["code"].GetInt() == 11) {
      // It was claimable after the first play, and the second one still counted.
      EXPECT_EQ(m["progress"].GetInt(), 2) << "progress may pass the target";
    }
    if (m["code"].GetInt() == 1) {
      EXPECT_TRUE(m["conditionScript"].IsObject());
    }
  }
}

TEST_F(MissionRowsTest, ClaimsPayOnceAndCountForTheAllClear) {
  const auto ids = List(me_);
  Play(me_, 1, Drawn(me_, 1));
  // At most one play has counted toward its target of 2, so it exists but is not claimable, which
  // is a different error from an unknown id.
  EXPECT_EQ(Claim(me_, ids.at(2)), -1000) << "still in progress";
  EXPECT_EQ(Claim(other_, ids.at(1)), -13002) << "another player's";
  EXPECT_EQ(Claim(me_, 999999), -13002) << "unknown";
  auto doc = Call(me_, "Mission", "getMissionReward", "," + std::to_string(ids.at(1)));
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  EXPECT_EQ(doc["result"]["reward"][0]["item"].GetInt(), 9);
  EXPECT_EQ(doc["result"]["reward"][0]["quantity"].GetInt(), 10);
  // Claiming a daily mission moves the daily all-clear to 1 of 2, so it is pushed with status 0
  // behind the claimed one.
  EXPECT_EQ(Pushed(doc), (std::vector<std::pair<int64_t, int32_t>>{{1, 2}, {9, 0}}))
      << "the claimed state and the daily all-clear's count";
  EXPECT_EQ(Balance(me_, "freeDiamond"), 10);
  // The first claim left status 2, which is answered like an unknown id, and the balance below
  // shows that nothing more was added.
  EXPECT_EQ(Claim(me_, ids.at(1)), -13002) << "received";
  EXPECT_EQ(Balance(me_, "freeDiamond"), 10) << "paid once";

  // The plays themselves earn rhythm points; the claim adds its 1000 to them.
  const int64_t played = Balance(me_, "freeRhythmPoint");
  // This claim also completes the weekly all-clear, code 19, whose target is 1.
  ASSERT_EQ(Claim(me_, ids.at(11)), 1000);
  EXPECT_EQ(Balance(me_, "freeRhythmPoint"), played + 1000);
  SetClock(Wall(2026, 12, 28, 2));
  // Code 19 had become claimable, so the refusal comes from the new week alone: its row still
  // exists but is no longer among the current instances.
  EXPECT_EQ(Claim(me_, ids.at(19)), -13002) << "a past period's";
}

}  // namespace
}  // namespace gn::devserver
