// The nova league's plays on the stand-in server: today's song only, the
// day's first plays taking the configured play energy and later ones the
// price step's diamonds (nothing taken or counted on a refusal), the day's
// best score kept, and the week's rank by the players' summed day scores.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "devserver/dev_server.h"
#include "devserver/league_commands.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// Runs nova plays end to end: a fixture writes a small set of master and chart files, starts a
// server on them and sends sealed JSON commands through HandleGame, as a client would. Start
// yields a session id that Complete must hand back, and the remaining helpers read counts, scores
// and balances from later replies or straight from the server's database. Players are registered
// with their access token before any command, since Command looks the token up by id.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";
constexpr int64_t kWeekStart = 1767538800000;  // a Monday 00:00 at UTC+9
// Days count from 1 at the week's start, so two whole days and five hours in is day 3, which is
// index 2 of musicList.
constexpr int64_t kNow = kWeekStart + 2 * league::kDayMs + 5 * 3600 * 1000;  // day 3

// The values must be ready-made JSON members; they are pasted in without escaping.
std::string Common(int code, const std::string& values) {
  return R"({"code":)" + std::to_string(code) + R"(,"isEnable":true,)" + values + "}";
}

class NovaPlayCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart, while tests within one process reuse the
    // path and rely on TearDown to clear it.
    root_ = std::filesystem::temp_directory_path() / ("gn_nova_play_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "master");
    std::filesystem::create_directories(root_ / "content/qsv");
    std::string songs;
    for (int code = 101; code <= 108; ++code) {
      // The server drops "cdn:" and everything from the question mark, so code 101 leads to
      // qsv/101_13.qsv below the content folder.
      songs += std::string(songs.empty() ? "" : ",") + R"({"code":)" + std::to_string(code) +
               R"(,"qsvHard":"cdn:qsv/)" + std::to_string(code) + R"(_13.qsv?1"})";
      std::ofstream(root_ / ("content/qsv/" + std::to_string(code) + "_13.qsv")) << "chart";
      // The note count sits beside the chart as text. Without it a completion is refused, and a
      // play may not report more than these 100 judged notes.
      std::ofstream(root_ / ("content/qsv/" + std::to_string(code) + "_13.qsv.notes")) << 100;
    }
    std::ofstream(root_ / "master/MusicData.json") << "[" + songs + "]";
    // 2 free plays of 1 energy, then 30, 50 and 80 diamonds.
    std::ofstream(root_ / "master/CommonData.json")
        << "[" + Common(2, R"("iV01":2)") + "," + Common(3, R"("iV01":30,"iV02":50,"iV03":80)") + "," +
               Common(4, R"("iV01":2)") + "," + Common(5, R"("iV01":3)") + "," + Common(15, R"("iV01":1)") + "]";
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.masterFolder = (root_ / "master").string();
    config.contentFolder = (root_ / "content").string();
    // Built after the files, whose temporary streams closed at the end of their statements, so the
    // server finds complete data.
    server_ = std::make_unique<DevServer>(config);
    server_->Clock().Set(kNow);
    me_ = Player();
  }
  void TearDown() override {
    // The server goes first, so that it is gone before the folders it was configured with.
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  int64_t Player() {
    const auto row = server_->State().CreatePlayer();
    server_->State().SetTutorialStep(row.objectId, 1);
    // Five headphones cover the two free plays and leave three, which lets a test see that paid
    // plays do not touch them.
    server_->State().SetHeadphones(row.objectId, 5, server_->State().Now());
    tokens_[row.objectId] = row.accessToken;
    return row.objectId;
  }
  // Extra parameters in rest are raw JSON, already separated by commas, and follow the id and
  // token.
  rapidjson::Document Command(const std::string& method, int64_t id, const std::string& rest = "") {
    const std::string envelope = R"({"class":"NovaLeague","method":")" + method + R"(","params":[)" +
                                 std::to_string(id) + ",\"" + tokens_[id] + "\"" + (rest.empty() ? "" : ",") + rest +
                                 "]}";
    auto reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(OpenBody(kKey, kIv, reply.body)->c_str());
    return doc;
  }
  // Starts today's play (day 3) at HARD; the session id, or 0 with the code.
  int64_t Start(int64_t id, int32_t* code = nullptr, int32_t day = 3) {
    // The parameters are the day, difficulty 2 (HARD) and a notice version. The reply's musicID is
    // the random session id, not a song code; it is at least 1, so 0 can stand for a refusal.
    auto doc = Command("vintreStageStart", id, std::to_string(day) + ",2,0");
    if (code) *code = doc["code"].GetInt();
    return doc["code"].GetInt() == 1000 ? doc["result"]["musicID"].GetInt64() : 0;
  }
  int32_t Complete(int64_t id, int64_t session, int32_t score) {
    // One miss, two good, three perfect and four super perfect make 10 judged notes, within the
    // chart's 100. The 9 is the combo, which has no upper limit against the notes.
    return Command("vintreStageComplete", id,
                   std::to_string(session) + "," + std::to_string(score) + ",1,2,3,4,9,0,0,0,0,0,2,3,4")["code"]
        .GetInt();
  }
  int32_t TodayPlays(int64_t id) { return Command("getWeekPlayMusic", id)["result"]["musicList"][2]["count"].GetInt(); }
  int64_t TodayScore(int64_t id) {
    return Command("getWeekPlayMusic", id)["result"]["musicList"][2]["score"].GetInt64();
  }
  int32_t Headphones(int64_t id) {
    // Free headphones live on the player row and paid ones in the wallet; a spend may draw on
    // both, so the sum is compared.
    return server_->State().Find(id)->freeHeadphone +
           static_cast<int32_t>(Wallet(server_->State().db()).Get(id, "headphone"));
  }
  int64_t Diamonds(int64_t id) {
    Wallet w(server_->State().db());
    return w.Get(id, "freeDiamond") + w.Get(id, "diamond");
  }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  std::map<int64_t, std::string> tokens_;
  int64_t me_ = 0;
};

TEST_F(NovaPlayCommandsTest, FreePlaysTakeTheirEnergyThenEachPaidPlayItsStepsPrice) {
  Wallet(server_->State().db()).Set(me_, "freeDiamond", 1000);
  struct Case {
    int32_t headphones;  // after the play
    int64_t diamonds;
  };
  // Plays 1 and 2 cost a headphone each. Then the price steps apply: 1000 - 30 = 970, - 50 = 920,
  // - 80 = 840, and the last step repeats, giving 760.
  const Case cases[] = {{4, 1000}, {3, 1000}, {3, 970}, {3, 920}, {3, 840}, {3, 760}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    int32_t code = 0;
    EXPECT_NE(Start(me_, &code), 0) << "play " << i + 1 << " code " << code;
    EXPECT_EQ(Headphones(me_), cases[i].headphones) << "play " << i + 1;
    EXPECT_EQ(Diamonds(me_), cases[i].diamonds) << "play " << i + 1;
    EXPECT_EQ(TodayPlays(me_), static_cast<int32_t>(i + 1));
  }
}

TEST_F(NovaPlayCommandsTest, RefusedStartsTakeAndCountNothing) {
  int32_t code = 0;
  EXPECT_EQ(Start(me_, &code, 2), 0);  // yesterday's song
  EXPECT_EQ(code, -8026);
  Start(me_);
  Start(me_);
  // One diamond short of the first paid step's 30, with both free plays used up.
  Wallet(server_->State().db()).Set(me_, "freeDiamond", 29);
  EXPECT_EQ(Start(me_, &code), 0);
  EXPECT_EQ(code, -6001);
  EXPECT_EQ(Diamonds(me_), 29);
  EXPECT_EQ(TodayPlays(me_), 2);
  server_->State().SetHeadphones(me_, 0, server_->State().Now());
  const int64_t other = Player();
  server_->State().SetHeadphones(other, 0, server_->State().Now());
  EXPECT_EQ(Start(other, &code), 0);
  EXPECT_EQ(code, -6002);
  // The charge comes before the count in the same transaction, so a failed charge leaves the day
  // at zero.
  EXPECT_EQ(TodayPlays(other), 0);
}

TEST_F(NovaPlayCommandsTest, TheDayKeepsItsBestScoreAndTheRankOrdersTheWeeksTotals) {
  const int64_t rival = Player();
  const int64_t idle = Player();
  Wallet(server_->State().db()).Set(me_, "freeDiamond", 1000);  // for the third play
  auto rank = [this](int64_t id) { return Command("getRank", id); };
  EXPECT_EQ(rank(me_)["result"]["rank"].GetInt64(), -1);  // no place before a play

  ASSERT_EQ(Complete(me_, Start(me_), 1000), 1000);
  // The lower score is accepted as a completion, yet the day's 1000 stands.
  ASSERT_EQ(Complete(me_, Start(me_), 500), 1000);
  EXPECT_EQ(TodayScore(me_), 1000);
  ASSERT_EQ(Complete(rival, Start(rival), 2000), 1000);

  // The document is held in a variable because the reference taken from it below would dangle if
  // it pointed into a temporary.
  const rapidjson::Document mineDoc = rank(me_);
  const auto& mine = mineDoc["result"];
  // Ranks start at 0, so 1 is second place. The rate is the share of ranked players down to that
  // place: 2 of 2 gives 100, and the rival's 1 of 2 gives 50. The idle player is not counted.
  EXPECT_EQ(mine["rank"].GetInt64(), 1);
  EXPECT_DOUBLE_EQ(mine["rate"].GetDouble(), 100.0);
  EXPECT_DOUBLE_EQ(mine["totalScore"].GetDouble(), 1000);
  ASSERT_EQ(mine["rankList"].Size(), 2u);
  EXPECT_EQ(mine["rankList"][0]["objectID"].GetInt64(), rival);
  const rapidjson::Document theirs = rank(rival);
  EXPECT_EQ(theirs["result"]["rank"].GetInt64(), 0);
  EXPECT_DOUBLE_EQ(theirs["result"]["rate"].GetDouble(), 50.0);
  EXPECT_EQ(rank(idle)["result"]["rank"].GetInt64(), -1);
  // A session is completed once.
  const int64_t session = Start(me_);
  ASSERT_EQ(Complete(me_, session, 3000), 1000);
  // The first completion stamped the session as completed, and only an open session is looked up,
  // so the repeat gets -1000.
  EXPECT_EQ(Complete(me_, session, 3000), -1000);
  EXPECT_EQ(TodayScore(me_), 3000);
}

}  // namespace
}  // namespace gn::devserver
