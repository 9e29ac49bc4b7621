// The stage starts and completions: the song and difficulty checked against
// the master data, the headphone charge (none before the tutorial or for a
// hidden song, free ones first, -6002 without one), the session, and the
// completions refused with -1000 and nothing kept (a forged or foreign
// session, a second completion, another kind, counts or a score the chart
// cannot give).

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";
constexpr int32_t kNotes = 100;  // the play notes of song 101's hard chart
// With no card rows and the default tuning: 2 x 10000 x 3 x (2.0 + 0.4) x 1.0.
constexpr int32_t kMaxHardScore = 144000;

class PlayCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("gn_play_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "master");
    std::filesystem::create_directories(root_ / "content/qsv");
    std::ofstream(root_ / "master/MusicData.json")
        << R"([{"code":101,"qsvEasy":"cdn:qsv/101_4.qsv?1","qsvHard":"cdn:qsv/101_13.qsv?1",)"
           R"("oneStarMaxMiss":30,"twoStarMaxMiss":15,"threeStarMaxMiss":5},)"
           R"({"code":150,"isHidden":true,"qsvHard":"cdn:qsv/150_13.qsv?1"}])";
    std::ofstream(root_ / "content/qsv/101_13.qsv") << "chart";
    std::ofstream(root_ / "content/qsv/101_13.qsv.notes") << kNotes;
    std::ofstream(root_ / "content/qsv/150_13.qsv") << "chart";
    std::ofstream(root_ / "content/qsv/150_13.qsv.notes") << kNotes;
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.masterFolder = (root_ / "master").string();
    config.contentFolder = (root_ / "content").string();
    server_ = std::make_unique<DevServer>(config);
    user_ = Player(1, 5);
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }

  int64_t Player(int32_t tutorialStep, int32_t freeHeadphone) {
    const auto row = server_->State().CreatePlayer();
    server_->State().SetTutorialStep(row.objectId, tutorialStep);
    server_->State().SetHeadphones(row.objectId, freeHeadphone, server_->State().Now());
    tokens_[row.objectId] = row.accessToken;
    return row.objectId;
  }
  rapidjson::Document Command(const std::string& method, int64_t id, const std::string& rest) {
    const std::string envelope = R"({"class":"Game","method":")" + method + R"(","params":[)" + std::to_string(id) +
                                 ",\"" + tokens_[id] + "\"," + rest + "]}";
    auto reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(OpenBody(kKey, kIv, reply.body)->c_str());
    return doc;
  }
  int64_t Start(int64_t id, const std::string& method = "stageStart", int32_t music = 101) {
    auto doc = Command(method, id, std::to_string(music) + ",2,0");
    EXPECT_EQ(doc["code"].GetInt(), 1000);
    return doc["code"].GetInt() == 1000 ? doc["result"]["musicID"].GetInt64() : 0;
  }
  // A completion of the session with the given score and counts.
  int32_t Complete(int64_t id, int64_t session, int32_t score, const std::string& counts = "1,2,3,4,9",
                   const std::string& method = "stageComplete") {
    return Command(method, id, std::to_string(session) + "," + std::to_string(score) + "," + counts +
                                   ",0,false,0,2,3,4")["code"]
        .GetInt();
  }
  int32_t Headphones(int64_t id) {
    return server_->State().Find(id)->freeHeadphone +
           static_cast<int32_t>(Wallet(server_->State().db()).Get(id, "headphone"));
  }
  int64_t Count(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(server_->State().db(), sql, -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const int64_t n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
  }
  int64_t Plays() { return Count("SELECT COUNT(*) FROM play"); }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  std::map<int64_t, std::string> tokens_;
  int64_t user_ = 0;
};

TEST_F(PlayCommandsTest, StartOpensASessionAndAnswersTheNoticesAndMonth) {
  auto doc = Command("stageStart", user_, "101,2,0");
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  const auto& result = doc["result"];
  EXPECT_GT(result["musicID"].GetInt64(), 0);
  EXPECT_LE(result["musicID"].GetInt64(), INT32_MAX) << "the client keeps 32 bits";
  EXPECT_TRUE(result["challenge"].IsNull());
  EXPECT_GE(result["yearMonth"].GetInt(), 202601);
  EXPECT_TRUE(result["simpleNotice"].IsArray());
  EXPECT_TRUE(result["version"].IsInt());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM play_session WHERE completed_at IS NULL"), 1);
  EXPECT_NE(Start(user_), result["musicID"].GetInt64()) << "each start has a fresh id";
}

TEST_F(PlayCommandsTest, StartRefusesWhatTheMasterDataDoesNotKnowOrTheWireCannotCarry) {
  for (const char* params : {"999,2,0", "101,3,0", "101,-1,0", "\"101\",2,0", "101,2", "101,2,0,0", "40000,2,0",
                             "101,2,40000"}) {
    EXPECT_EQ(Command("stageStart", user_, params)["code"].GetInt(), -1000) << params;
  }
  EXPECT_EQ(Headphones(user_), 5) << "nothing charged";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM play_session"), 0);
}

TEST_F(PlayCommandsTest, HeadphoneChargeFollowsTheTutorialAndHiddenSongs) {
  const int64_t beginner = Player(0, 5);
  Start(beginner);
  EXPECT_EQ(Headphones(beginner), 5) << "plays before the tutorial are free";
  Start(user_, "stageStart", 150);
  EXPECT_EQ(Headphones(user_), 5) << "a hidden song is free";
  Start(user_);
  Start(user_, "rehearsalStageStart");
  EXPECT_EQ(server_->State().Find(user_)->freeHeadphone, 3);

  // Free headphones first, then the bought ones; without any, -6002 and no session.
  const int64_t poor = Player(1, 0);
  Wallet(server_->State().db()).Set(poor, "headphone", 1);
  Start(poor);
  EXPECT_EQ(Headphones(poor), 0);
  const int64_t sessions = Count("SELECT COUNT(*) FROM play_session");
  EXPECT_EQ(Command("stageStart", poor, "101,2,0")["code"].GetInt(), -6002);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM play_session"), sessions);
}

TEST_F(PlayCommandsTest, CompletionKeepsThePlayAndTheMonthRecordOnce) {
  const int64_t session = Start(user_);
  ASSERT_EQ(Complete(user_, session, 90000, "4,2,3,4,9"), 1000);
  ASSERT_EQ(Plays(), 1);
  const auto best = server_->Plays().Best(101, Rankings::Window{});
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0].score, 90000);
  EXPECT_EQ(Count("SELECT grade FROM play"), 8) << "hard, three stars with 4 misses";
  const auto records = server_->State().Records(user_);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].highscore, 90000);

  // A lower score of the same month keeps the record; a higher one raises it.
  ASSERT_EQ(Complete(user_, Start(user_), 500), 1000);
  EXPECT_EQ(server_->State().Records(user_)[0].highscore, 90000);
  ASSERT_EQ(Complete(user_, Start(user_), kMaxHardScore, "0,0,0,100,100"), 1000);
  EXPECT_EQ(server_->State().Records(user_)[0].highscore, kMaxHardScore);
  EXPECT_EQ(Plays(), 3);
}

TEST_F(PlayCommandsTest, BadCompletionsAreRefusedAndKeepNothing) {
  const int64_t session = Start(user_);
  const int64_t other = Player(1, 5);
  const int64_t foreign = Start(other);
  const int64_t rehearsal = Start(user_, "rehearsalStageStart");
  struct Case {
    const char* why;
    int64_t session;
    int32_t score;
    std::string counts;
    std::string method = "stageComplete";
  };
  const Case cases[] = {
      {"forged session id", session + 1, 1000, "1,2,3,4,9"},
      {"another user's session", foreign, 1000, "1,2,3,4,9"},
      {"a rehearsal session completed as a standard play", rehearsal, 1000, "1,2,3,4,9"},
      {"a standard session completed as a rehearsal", session, 1000, "1,2,3,4,9", "rehearsalStageComplete"},
      {"judgements above the chart's notes", session, 1000, "1,30,30,40,9"},
      {"a negative count", session, 1000, "-1,0,0,0,0"},
      {"a score the chart cannot give", session, kMaxHardScore + 1, "0,0,0,100,100"},
      {"a negative score", session, -1, "0,0,0,0,0"},
      {"a count beyond 16 bits", session, 1000, "70000,0,0,0,0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Complete(user_, c.session, c.score, c.counts, c.method), -1000) << c.why;
  }
  EXPECT_EQ(Plays(), 0);
  EXPECT_TRUE(server_->State().Records(user_).empty());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM play_session WHERE completed_at IS NOT NULL"), 0);

  // The session is still open; once completed, a second completion is refused.
  // A combo above the notes is a full combo with long notes held.
  ASSERT_EQ(Complete(user_, session, 1000, "0,0,0,100,180"), 1000);
  EXPECT_EQ(Complete(user_, session, 1000), -1000);
  EXPECT_EQ(Plays(), 1);
}

TEST_F(PlayCommandsTest, RehearsalCompletionKeepsNoPlay) {
  const int64_t session = Start(user_, "rehearsalStageStart");
  auto doc = Command("rehearsalStageComplete", user_, std::to_string(session) + ",1000,1,2,3,4,9,0,false,0,2,3,4");
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  EXPECT_EQ(doc["result"]["transactionID"].GetInt64(), 0);
  EXPECT_EQ(Plays(), 0);
  EXPECT_TRUE(server_->State().Records(user_).empty());
  EXPECT_EQ(Complete(user_, session, 1000, "1,2,3,4,9", "rehearsalStageComplete"), -1000) << "once";
}

}  // namespace
}  // namespace gn::devserver
