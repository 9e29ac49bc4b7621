// The weekly league's groups: weeks from Monday 00:00 at UTC+9, a new
// player's class and group, groups of at most the master data's member
// count, week scores from the five best songs of the week's plays, last
// week's averages, and the rivals joining the first group of a week.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "devserver/command_rows.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";
constexpr int64_t kDay = 24LL * 3600 * 1000;
// Monday 2026-01-05 00:00 at UTC+9.
constexpr int64_t kMonday = 1767538800000;

// Drives a DevServer over a temporary folder through the sealed game protocol. SetUp only writes
// the data files; a test that needs a server calls Start first, and Player, Play and Rank then
// work on that server.
class LeagueCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("gn_league_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "master");
    // Setting 17 caps a group at three members, so four players are enough to fill one group and
    // open a second.
    std::ofstream(root_ / "master/GameConfigData.json") << R"([{"code":17,"integerValue":3}])";
    // Both plays lie one day after kMonday, inside the week and before the Wednesday that Start
    // sets, so the rivals have scores in the week under test.
    std::ofstream(root_ / "rivals.json")
        << R"([{"nickname":"R1","profileCode":1001,"leaderCard":{"cardID":111,"grade":3,"level":20},)"
           R"("plays":[{"music":101,"score":500,"at":1767625200000}]},)"
           R"({"nickname":"R2","plays":[{"music":101,"score":100,"at":1767625200000}]}])";
  }
  void Start(bool rivals) {
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.masterFolder = (root_ / "master").string();
    config.rivalsFile = (root_ / "rivals.json").string();
    config.leagueRivals = rivals;
    server_ = std::make_unique<DevServer>(config);
    server_->Clock().Set(kMonday + 2 * kDay);
  }
  void TearDown() override {
    // The server goes first, since its config points into the folder that is removed next.
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  int64_t Player(const std::string& name) {
    const auto row = server_->State().CreatePlayer();
    server_->State().MakeAccount(row.objectId, name, 0);
    tokens_[row.objectId] = row.accessToken;
    return row.objectId;
  }
  // Puts the play straight into the store without a stageComplete call, so a test picks its time
  // freely, even in an earlier week.
  void Play(int64_t id, int32_t music, int32_t score, int64_t at) {
    PlayRow play;
    play.objectId = id;
    play.musicId = music;
    play.score = score;
    play.playedAt = at;
    server_->Plays().AddPlay(play);
  }
  // Asking has a side effect the tests rely on: a player's first getRank in a week places that
  // player in a group.
  rapidjson::Document Rank(int64_t id) {
    const std::string envelope = R"({"class":"LeagueWeekly","method":"getRank","params":[)" + std::to_string(id) +
                                 ",\"" + tokens_[id] + "\"]}";
    auto reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(OpenBody(kKey, kIv, reply.body)->c_str());
    EXPECT_EQ(doc["code"].GetInt(), 1000);
    return doc;
  }
  // The result points into doc, so the document has to outlive it; null means the player has no
  // row.
  static const rapidjson::Value* RowOf(const rapidjson::Document& doc, int64_t id) {
    for (const auto& row : doc["result"]["ranking"].GetArray())
      if (row["objectID"].GetInt64() == id) return &row;
    return nullptr;
  }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  std::map<int64_t, std::string> tokens_;
};

TEST_F(LeagueCommandsTest, WeeksStartOnMondayAtMidnightOfTheServersWallClock) {
  // Both edges are covered: the millisecond before Monday still belongs to the week before, and
  // the last millisecond of Sunday to the week that began at kMonday.
  const std::pair<int64_t, int64_t> cases[] = {
      {kMonday, kMonday},
      {kMonday - 1, kMonday - 7 * kDay},
      {kMonday + 7 * kDay - 1, kMonday},
      {kMonday + 3 * kDay + 5, kMonday},
  };
  for (const auto& [now, start] : cases) EXPECT_EQ(LeagueWeekStartMs(now), start) << now;
}

TEST_F(LeagueCommandsTest, AWeekScoreIsTheFiveBestSongsOfTheWeek) {
  Start(false);
  const int64_t me = Player("me");
  const int64_t now = kMonday + 2 * kDay;
  // Six songs this week (101 twice), one last week.
  Play(me, 101, 300, now - 5000);
  // Song 101 counts once with its better score: 900 replaces 300 and is not added to it.
  Play(me, 101, 900, now - 4000);
  Play(me, 102, 800, now - 3000);
  Play(me, 103, 700, now - 2000);
  Play(me, 104, 600, now - 1000);
  Play(me, 105, 500, now - 500);
  Play(me, 106, 100, now - 100);
  // The highest score of all, but one millisecond before the week, so it must not show up.
  Play(me, 107, 99999, kMonday - 1);
  const auto doc = Rank(me);
  const auto& result = doc["result"];
  EXPECT_EQ(result["leagueClass"].GetInt(), 0);
  EXPECT_EQ(result["endAt"].GetInt64(), kMonday + 7 * kDay);
  EXPECT_EQ(result["lastWeekAverage"].Size(), 15u);
  const auto* row = RowOf(doc, me);
  ASSERT_NE(row, nullptr);
  const int32_t songs[] = {101, 102, 103, 104, 105};
  const int32_t scores[] = {900, 800, 700, 600, 500};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ((*row)[("music" + std::to_string(i + 1) + "ID").c_str()].GetInt(), songs[i]);
    EXPECT_EQ((*row)[("score" + std::to_string(i + 1)).c_str()].GetInt(), scores[i]);
  }
  // Song 105 at now - 500 is the latest play that counts; the later play of 106 is not among the
  // five and leaves the time alone.
  EXPECT_EQ((*row)["updatedAt"].GetInt64(), now - 500);
  EXPECT_FALSE((*row)["isArenaMember"].GetBool());
}

TEST_F(LeagueCommandsTest, GroupsFillUpToTheMemberCountAndLastWeekHasAnAverage) {
  Start(false);
  server_->Clock().Set(kMonday + 6 * kDay + 12 * 3600 * 1000);  // Sunday noon; tokens live a day
  std::vector<int64_t> players;
  for (int i = 0; i < 4; ++i) players.push_back(Player("p" + std::to_string(i)));
  // The first three calls fill one group and the fourth opens the next.
  for (int64_t p : players) Rank(p);
  EXPECT_EQ(Rank(players[0])["result"]["ranking"].Size(), 3u);
  EXPECT_EQ(Rank(players[3])["result"]["ranking"].Size(), 1u);  // a new group
  Play(players[0], 101, 1000, kMonday + 2 * kDay);
  Play(players[1], 101, 500, kMonday + 2 * kDay);
  // One hour into the next week and 13 hours after the tokens were made, so they still hold.
  server_->Clock().Set(kMonday + 7 * kDay + 3600 * 1000);
  const auto doc = Rank(players[0]);
  EXPECT_EQ(doc["result"]["lastWeekAverage"][0].GetInt(), 375);  // (1000 + 500 + 0 + 0) / 4
  EXPECT_EQ(doc["result"]["lastWeekAverage"][1].GetInt(), 0);
  EXPECT_EQ(doc["result"]["ranking"].Size(), 1u);  // the new week's group
}

TEST_F(LeagueCommandsTest, RivalsJoinTheFirstGroupOfAWeekWithTheirLooks) {
  Start(true);
  const int64_t me = Player("me");
  const auto doc = Rank(me);
  // The player and the two rivals take all three seats, which is why the next player lands in a
  // group of one.
  ASSERT_EQ(doc["result"]["ranking"].Size(), 3u);
  // Without this flag the test would pass even if no row carried R1's nickname.
  bool found = false;
  for (const auto& row : doc["result"]["ranking"].GetArray()) {
    if (std::string(row["nickname"].GetString()) != "R1") continue;
    found = true;
    EXPECT_EQ(row["score1"].GetInt(), 500);
    EXPECT_EQ(row["profileImage"].GetInt(), 1001);
    EXPECT_EQ(row["leaderCard"]["c"].GetInt(), 111);
  }
  EXPECT_TRUE(found);
  const int64_t other = Player("other");
  EXPECT_EQ(Rank(other)["result"]["ranking"].Size(), 1u);  // the rivals are placed once a week
}

}  // namespace
}  // namespace gn::devserver
