// The stand-in server's event missions: instances per player and running
// MISSION event, plays and group claims counted, claims that pay once and
// end with the event, sharing the missions' claim command.

#include "devserver/event_mission_commands.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// Call seals requests and opens replies with this pair, and SetUp gives the same key to the
// server. The two must agree or no reply could be read.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";
constexpr int64_t kHour = 3'600'000;
// Milliseconds, like the event times in the master data, so kStart + kHour is one hour after the
// test's start.
constexpr int64_t kStart = 1'798'000'000'000;  // the test's "now"

struct Listed {
  int64_t progressId = 0, event = 0, group = 0, progress = 0;
  int status = 0;
};

// Builds a small world for each test: master tables and reward files in a temporary folder, a
// server reading them, and two players. At kStart the events 31, 32 and 33 run, which gives each
// player the missions 1 to 6. The tests speak to the server through sealed envelopes and read the
// wallet straight from its database. The process id in the folder name keeps test processes
// running side by side apart.
class EventMissionRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("gn_event_mission_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "master");
    std::filesystem::create_directories(root_ / "content/qsv");
    std::filesystem::create_directories(root_ / "content/server");
    // The miss limits decide what Play achieves: its default of 1 miss is within the 30 for one
    // star, while 40 misses are beyond it.
    std::ofstream(root_ / "master/MusicData.json")
        << R"([{"code":101,"groupData":3,"qsvHard":"cdn:qsv/101_13.qsv?1","qsvEasy":"cdn:qsv/101_13.qsv?1",)"
           R"("qsvNormal":"cdn:qsv/101_13.qsv?1","oneStarMaxMiss":30,"twoStarMaxMiss":15,"threeStarMaxMiss":5}])";
    std::ofstream(root_ / "content/qsv/101_13.qsv") << "chart";
    std::ofstream(root_ / "content/qsv/101_13.qsv.notes") << 100;
    // Detail 51 accepts a play of any song, 52 wants song 102, and 53 has the kind that counts
    // claims in a group. Detail 61 serves the ordinary mission, not the event missions.
    std::ofstream(root_ / "master/MissionDetailData.json")
        << R"([{"code":51,"type":5001,"conditionScript":"{}"},{"code":52,"type":5001,"conditionScript":"{\"music\":102}"},)"
           R"({"code":53,"type":5004,"conditionScript":""},{"code":61,"type":1000,"conditionScript":"{\"play\":1}"}])";
    std::ofstream(root_ / "master/MissionData.json") << R"([{"code":1,"conditionCode":61,"value":1,"rewardQuantity":5}])";
    const std::string s = std::to_string(kStart - 24 * kHour);
    // Event 31 lasts until 48 hours after kStart and 32 for one more hour. Event 33 has no end, 34
    // has another type, and 35 begins 24 hours later.
    std::ofstream(root_ / "master/EventManagementData.json")
        << R"([{"code":1,"eventType":2,"eventCode":31,"eventStartAt":)" << s << R"(,"eventEndAt":)"
        << kStart + 48 * kHour << R"(},{"code":2,"eventType":2,"eventCode":32,"eventStartAt":)" << s
        << R"(,"eventEndAt":)" << kStart + kHour << R"(},{"code":3,"eventType":2,"eventCode":33,"eventStartAt":)" << s
        << R"(},{"code":4,"eventType":1,"eventCode":34,"eventStartAt":)" << s << R"(,"eventEndAt":)"
        << kStart + 48 * kHour << R"(},{"code":5,"eventType":2,"eventCode":35,"eventStartAt":)"
        << kStart + 24 * kHour << "}]";
    // Event 34 is a collect event, 35 starts tomorrow: neither has instances.
    std::ofstream(root_ / "master/EventMissionData.json")
        << R"([{"code":1,"eventCode":31,"groupCode":1,"conditionCode":51,"value":1,"rewardQuantity":10},)"
           R"({"code":2,"eventCode":31,"groupCode":1,"conditionCode":53,"value":1,"rewardQuantity":20},)"
           R"({"code":3,"eventCode":31,"groupCode":2,"conditionCode":52,"value":1,"rewardQuantity":30},)"
           R"({"code":4,"eventCode":32,"groupCode":1,"conditionCode":51,"value":1,"rewardQuantity":40},)"
           R"({"code":5,"eventCode":33,"groupCode":1,"conditionCode":51,"value":2,"rewardQuantity":50},)"
           R"({"code":6,"eventCode":31,"groupCode":2,"conditionCode":53,"value":1,"rewardQuantity":60},)"
           R"({"code":7,"eventCode":34,"groupCode":1,"conditionCode":51,"value":1,"rewardQuantity":70},)"
           R"({"code":8,"eventCode":35,"groupCode":1,"conditionCode":51,"value":1,"rewardQuantity":80}])";
    std::ofstream(root_ / "content/server/mission_rewards.json") << R"([{"code":1,"item":10,"balance":"freeRhythmPoint"}])";
    // Missions 5 and 6 have no entry here, so the tests that check payments use codes 1 to 4.
    std::ofstream(root_ / "content/server/event_mission_rewards.json")
        << R"([{"code":1,"item":9,"balance":"freeDiamond"},{"code":2,"item":9,"balance":"freeDiamond"},)"
           R"({"code":3,"item":9,"balance":"freeDiamond"},{"code":4,"item":9,"balance":"freeDiamond"}])";
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.masterFolder = (root_ / "master").string();
    config.contentFolder = (root_ / "content").string();
    server_ = std::make_unique<DevServer>(config);
    // Which events run follows the server's clock, so it has to be set before the first mission
    // call.
    server_->Clock().Set(kStart);
    for (auto* p : {&me_, &other_}) {
      *p = server_->State().CreatePlayer();
      server_->State().SetTutorialStep(p->objectId, 1);
      server_->State().SetHeadphones(p->objectId, 50, server_->State().Now());
    }
  }
  void TearDown() override {
    // Destroys the server before deleting the folders it was configured with.
    server_.reset();
    std::filesystem::remove_all(root_);
  }

  // Besides moving the clock, gives both players a token issued at the new time. The copies in me_
  // and other_ must be replaced too, because Call puts them into its envelope.
  void SetClock(int64_t ms) {
    server_->Clock().Set(ms);
    for (auto* p : {&me_, &other_}) {
      p->accessToken = server_->State().IssueNextAccessToken(p->objectId);
      server_->State().ApplyNextAccessToken(p->objectId);
    }
  }
  // Sends one command and returns the opened reply. The player's id and token are always the first
  // two parameters, and rest is appended as raw JSON, so it must start with a comma: ",7" makes 7
  // the third parameter, the one a claim reads with call.Int(2).
  rapidjson::Document Call(const PlayerRow& p, const std::string& method, const std::string& rest = "",
                           const std::string& clazz = "Mission") {
    const std::string envelope = R"({"class":")" + clazz + R"(","method":")" + method + R"(","params":[)" +
                                 std::to_string(p.objectId) + ",\"" + p.accessToken + "\"" + rest + "]}";
    auto reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(OpenBody(kKey, kIv, reply.body)->c_str());
    EXPECT_TRUE(doc.IsObject());
    return doc;
  }
  // The category check runs on every listed mission, so an ordinary mission slipping into the
  // event list fails whichever test reads it.
  static Listed Read(const rapidjson::Value& m) {
    EXPECT_EQ(m["category"].GetInt(), 2);
    return {m["progressId"].GetInt64(), m["eventCode"].GetInt64(), m["groupCode"].GetInt64(),
            m["progress"].GetInt64(), m["status"].GetInt()};
  }
  // code -> state of the player's event missions.
  std::map<int64_t, Listed> List(const PlayerRow& p) {
    auto doc = Call(p, "getEventMissionList");
    EXPECT_EQ(doc["code"].GetInt(), 1000);
    std::map<int64_t, Listed> out;
    for (const auto& m : doc["result"].GetArray()) out[m["code"].GetInt64()] = Read(m);
    return out;
  }
  // code -> status of the pushed event missions of an answer.
  static std::map<int64_t, int> Pushed(const rapidjson::Document& doc) {
    std::map<int64_t, int> out;
    // An answer that changed nothing may carry no invoke member; that counts as an empty push.
    if (!doc.HasMember("invoke")) return out;
    for (const auto& inv : doc["invoke"].GetArray()) {
      // Ordinary missions can be pushed under this same method name, hence the further filter on
      // category 2 below.
      if (std::string(inv["method"].GetString()) != "updateMissionProgress") continue;
      for (const auto& m : inv["params"].GetArray())
        if (m["category"].GetInt() == 2) out[m["code"].GetInt64()] = m["status"].GetInt();
    }
    return out;
  }
  // Runs a whole stage: the musicID answered by stageStart is the session that stageComplete must
  // name. The result holds the event missions pushed with the completion, by code and status.
  std::map<int64_t, int> Play(const PlayerRow& p, int misses = 1) {
    auto start = Call(p, "stageStart", ",101,2,0", "Game");
    EXPECT_EQ(start["code"].GetInt(), 1000);
    const int64_t session = start["result"]["musicID"].GetInt64();
    auto done = Call(p, "stageComplete",
                     "," + std::to_string(session) + ",1000," + std::to_string(misses) + ",2,3,4,9,0,false,0,2,3,4",
                     "Game");
    EXPECT_EQ(done["code"].GetInt(), 1000);
    return Pushed(done);
  }
  rapidjson::Document Claim(const PlayerRow& p, int64_t progressId) {
    return Call(p, "getMissionReward", "," + std::to_string(progressId));
  }
  // Reads the stored balance, so a test sees what was really paid and not just what the answer
  // claims.
  int64_t Diamonds(const PlayerRow& p) { return Wallet(server_->State().db()).Get(p.objectId, "freeDiamond"); }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow me_, other_;
};

TEST_F(EventMissionRowsTest, ListsOneInstancePerRowOfTheRunningMissionEvents) {
  const auto mine = List(me_);
  // Codes 7 and 8 must be absent: their events are of another type or have not started.
  EXPECT_EQ((std::set<int64_t>{1, 2, 3, 4, 5, 6}), [&] {
    std::set<int64_t> codes;
    for (const auto& [code, m] : mine) codes.insert(code);
    return codes;
  }());
  EXPECT_EQ(mine.at(3).event, 31);
  EXPECT_EQ(mine.at(3).group, 2);
  EXPECT_EQ(mine.at(5).event, 33);  // no end: runs from its start on
  // The same instances on the next call; the other player has his own.
  const auto again = List(me_);
  const auto theirs = List(other_);
  std::set<int64_t> ids;
  for (const auto& [code, m] : mine) {
    EXPECT_EQ(again.at(code).progressId, m.progressId);
    ids.insert(m.progressId);
    ids.insert(theirs.at(code).progressId);
  }
  // Two players with six missions each must give 12 different ids; any shared instance would make
  // the set smaller.
  EXPECT_EQ(ids.size(), 2 * mine.size());
  // Event 32 ends within the hour; event 35 starts tomorrow.
  SetClock(kStart + kHour);
  // Exactly at its end event 32 is already over, which pins down the exclusive bound.
  EXPECT_EQ(List(me_).count(4), 0u);
  // One hour after event 35 began, its mission appears without any further setup, since listing
  // creates it.
  SetClock(kStart + 25 * kHour);
  EXPECT_EQ(List(me_).count(8), 1u);
}

TEST_F(EventMissionRowsTest, ClearedPlaysCountTheMissionsWhoseConditionTheyMeet) {
  List(me_);
  // Song 101 meets the open conditions, not the one naming song 102.
  EXPECT_EQ(Play(me_), (std::map<int64_t, int>{{1, 1}, {4, 1}, {5, 0}}));
  EXPECT_EQ(Play(me_, 40), (std::map<int64_t, int>{}));  // not cleared
  // The second cleared play brings mission 5 to 2 of 2. The failed play between them must not have
  // counted, or this mission would have been finished earlier.
  EXPECT_EQ(Play(me_), (std::map<int64_t, int>{{5, 1}}));  // 1 and 4 are done already
  const auto list = List(me_);
  EXPECT_EQ(list.at(5).progress, 2);
  EXPECT_EQ(list.at(3).progress, 0);
  EXPECT_EQ(List(other_).at(1).status, 0);
}

TEST_F(EventMissionRowsTest, ClaimsPayOnceAndCountTheClearsOfTheirGroup) {
  auto list = List(me_);
  Play(me_);
  const int64_t before = Diamonds(me_);
  // Mission 3 wants song 102 and is still at status 0, which has its own error code, distinct from
  // the -13002 of a mission that cannot be found or was already claimed.
  EXPECT_EQ(Claim(me_, list.at(3).progressId)["code"].GetInt(), -1000);  // still in progress
  auto claim = Claim(me_, list.at(1).progressId);
  ASSERT_EQ(claim["code"].GetInt(), 1000);
  EXPECT_EQ(claim["result"]["reward"][0]["quantity"].GetInt64(), 10);
  EXPECT_EQ(Diamonds(me_), before + 10);
  // Group 1's clear mission advances, group 2's does not.
  EXPECT_EQ(Pushed(claim), (std::map<int64_t, int>{{1, 2}, {2, 1}}));
  EXPECT_EQ(Claim(me_, list.at(1).progressId)["code"].GetInt(), -13002);
  EXPECT_EQ(Claim(other_, list.at(2).progressId)["code"].GetInt(), -13002);  // not the other's
  EXPECT_EQ(Claim(me_, list.at(2).progressId)["code"].GetInt(), 1000);
  // 10 from mission 1 and 20 from mission 2; the refused claims in between added nothing.
  EXPECT_EQ(Diamonds(me_), before + 30);
  // Mission 6 belongs to the same event but to group 2, so two claims in group 1 leave it
  // untouched.
  EXPECT_EQ(List(me_).at(6).status, 0);
}

TEST_F(EventMissionRowsTest, DailyMissionsAreStillClaimedThroughTheSameCommand) {
  List(me_);
  auto daily = Call(me_, "getMissionList");
  ASSERT_EQ(daily["result"].Size(), 1u);
  // This id is not of category 2, so the claim below takes the fallback route to the handler
  // registered earlier.
  const int64_t id = daily["result"][0]["progressId"].GetInt64();
  for (const auto& [code, m] : List(me_)) EXPECT_NE(m.progressId, id);  // one progressId space
  Play(me_);
  // The play itself earns rhythm points; the claim adds its 5 to them.
  const int64_t played = Wallet(server_->State().db()).Get(me_.objectId, "freeRhythmPoint");
  // Succeeds because the one play above met the target of 1.
  EXPECT_EQ(Claim(me_, id)["code"].GetInt(), 1000);
  EXPECT_EQ(Wallet(server_->State().db()).Get(me_.objectId, "freeRhythmPoint"), played + 5);
}

TEST_F(EventMissionRowsTest, AnEndedEventsMissionsAreNeitherListedNorPaid) {
  const int64_t id = List(me_).at(4).progressId;
  // Makes mission 4 claimable while event 32 still runs, so the refusal after the clock jump can
  // come only from the event's end and not from missing progress.
  Play(me_);
  const int64_t before = Diamonds(me_);
  SetClock(kStart + kHour);
  EXPECT_EQ(Claim(me_, id)["code"].GetInt(), -13002);
  EXPECT_EQ(Diamonds(me_), before);
  EXPECT_EQ(Play(me_).count(4), 0u);
}

}  // namespace
}  // namespace gn::devserver
