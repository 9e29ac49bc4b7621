// The rankings and records computed from the plays kept: best per player in
// an event's window, the order, unknown events and songs, and the monthly
// and world records of a player.

#include "devserver/rankings.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// Seals the commands and also opens the replies, which this fixture, unlike one that turns
// encryption off, gets encrypted.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";
// 2026-03-10 12:00 on the server's wall clock (UTC+9), and one day.
constexpr int64_t kMarch = 1773111600000;
constexpr int64_t kDay = 86'400'000;

class RankingsTest : public ::testing::Test {
 protected:
  // Writes the smallest master data the tests need: song 101 and event 3. Any other song or event
  // code is therefore unknown to the server.
  void SetUp() override {
    master_ = std::filesystem::temp_directory_path() / ("gn_rank_" + std::to_string(::getpid()));
    std::filesystem::create_directories(master_);
    std::ofstream(master_ / "MusicData.json") << R"([{"code":101}])";
    // The event runs from five days before kMarch to five days after it.
    std::ofstream(master_ / "WorldRecordData.json")
        << R"([{"code":3,"startAt":)" << kMarch - 5 * kDay << R"(,"endAt":)" << kMarch + 5 * kDay << "}]";
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.masterFolder = master_.string();
    server_ = std::make_unique<DevServer>(config);
  }
  void TearDown() override { std::filesystem::remove_all(master_); }
  // Remembers the access token under the object id, because Command has to send both.
  int64_t Player(const std::string& name) {
    const auto row = server_->State().CreatePlayer();
    server_->State().MakeAccount(row.objectId, name, 0);
    tokens_[row.objectId] = row.accessToken;
    return row.objectId;
  }
  // Stores the play directly instead of sending a completion, so a test can choose its time
  // freely. The song is fixed at 101, and the hit counts stay 0.
  void Play(int64_t id, int32_t score, int64_t at, std::optional<int32_t> grade = std::nullopt, int32_t difficult = 2) {
    PlayRow play;
    play.objectId = id;
    play.musicId = 101;
    play.score = score;
    play.playedAt = at;
    play.grade = grade;
    play.difficult = difficult;
    server_->Plays().AddPlay(play);
  }
  // `rest` must not be empty, as a comma is written before it. The id should come from Player: for
  // another id, tokens_[id] adds an empty token.
  rapidjson::Document Command(const std::string& method, int64_t id, const std::string& rest) {
    const std::string envelope = R"({"class":"Game","method":")" + method + R"(","params":[)" + std::to_string(id) +
                                 ",\"" + tokens_[id] + "\"," + rest + "]}";
    auto reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(OpenBody(kKey, kIv, reply.body)->c_str());
    return doc;
  }
  // Keeps the order of the file, which is what the ranking tests compare.
  static std::vector<int64_t> Ids(const std::string& file) {
    rapidjson::Document doc;
    doc.Parse(file.c_str());
    std::vector<int64_t> ids;
    for (const auto& row : doc.GetArray()) ids.push_back(row["objectID"].GetInt64());
    return ids;
  }

  std::filesystem::path master_;
  std::unique_ptr<DevServer> server_;
  std::map<int64_t, std::string> tokens_;
};

TEST_F(RankingsTest, EachPlayersBestInTheWindowRanked) {
  // The creation order matters: a is made before d and so has the smaller id, which decides their
  // tie.
  const int64_t a = Player("a"), b = Player("<b>b</b>"), c = Player("c"), d = Player("d");
  Play(a, 500, kMarch);
  // Ten days early, while the window opens five days early: a counts with 500 in the event but
  // with 700 over all time.
  Play(a, 700, kMarch - 10 * kDay);  // before the event
  Play(b, 600, kMarch + kDay);
  Play(b, 550, kMarch);
  Play(c, 600, kMarch);  // the same score earlier
  Play(d, 500, kMarch);  // the same score and time: the smaller id first
  const Rankings& r = server_->Plays();
  // c and b tie at 600 and c played a day earlier; a and d tie at 500 and at the same time, so the
  // id decides.
  EXPECT_EQ(Ids(r.FileText(3, 101, false)), (std::vector<int64_t>{c, b, a, d}));
  EXPECT_EQ(Ids(r.FileText(3, 101, true)), (std::vector<int64_t>{c}));
  EXPECT_EQ(Ids(r.FileText(-1, 101, false)), (std::vector<int64_t>{a, c, b, d}));  // all time
  // Event 4 and song 999 are missing from the master data written in SetUp.
  EXPECT_EQ(r.FileText(4, 101, false), "[]");
  EXPECT_EQ(r.FileText(3, 999, false), "[]");

  rapidjson::Document file;
  const std::string text = r.FileText(3, 101, false);
  file.Parse(text.c_str());
  EXPECT_STREQ(file[1]["nickname"].GetString(), "<b>b</b>");  // kept as it is
  // No look was ever set for b, so the default without a card applies.
  EXPECT_TRUE(file[1]["leaderCard"].IsNull());
  EXPECT_EQ(file[1]["highscore"].GetInt(), 600);
}

TEST_F(RankingsTest, MonthlyAndWorldRecordsOfAPlayer) {
  const int64_t a = Player("a"), b = Player("b");
  Play(a, 500, kMarch, 6);
  Play(a, 800, kMarch + kDay, 7);
  // 40 days after 10 March is 19 April, which is outside event 3 and so also stays out of the
  // world record below.
  Play(a, 300, kMarch + 40 * kDay, 2, 0);  // April, Easy
  Play(b, 900, kMarch);

  auto months = Command("getMyRecords", a, R"(101,"2026")");
  ASSERT_EQ(months["code"].GetInt(), 1000);
  const auto& list = months["result"]["myRecordList"];
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_STREQ(list[0]["yearMonth"].GetString(), "202603");
  // The better of March's 500 and 800. Its grade 7 appears under hard because Play uses difficulty
  // 2 by default; the April play passes 0 and appears under easy.
  EXPECT_EQ(list[0]["highscore"].GetInt(), 800);
  EXPECT_EQ(list[0]["hardScoreGrade"].GetInt(), 7);
  EXPECT_STREQ(list[1]["yearMonth"].GetString(), "202604");
  EXPECT_EQ(list[1]["easyScoreGrade"].GetInt(), 2);
  // The year must have four digits: "26" is refused, while a year without plays, as below, gives
  // an empty list.
  EXPECT_EQ(Command("getMyRecords", a, R"(101,"26")")["code"].GetInt(), -1000);
  EXPECT_EQ(Command("getMyRecords", a, R"(101,"2025")")["result"]["myRecordList"].Size(), 0u);

  struct Case {
    int64_t player;
    int32_t event;
    int32_t rank, count, best;
  };
  const int64_t c = Player("c");
  // Ranks count from 0: b leads with 900 and a follows with 800. The count is of players, not
  // plays: three plays fall in the window, but it is 2. c has no play, so its rank is -1 while the
  // count stays 2; event 9 is unknown, so its count is 0.
  for (const Case& k : {Case{a, 3, 1, 2, 800}, Case{b, 3, 0, 2, 900}, Case{c, 3, -1, 2, 0}, Case{a, 9, -1, 0, 0}}) {
    auto world = Command("getMyWorldRecords", k.player, "101," + std::to_string(k.event));
    const auto& result = world["result"];
    EXPECT_EQ(result["rank"].GetInt(), k.rank);
    EXPECT_EQ(result["musicPlayCount"].GetInt(), k.count);
    EXPECT_EQ(result["myRecordList"].Size(), k.rank >= 0 ? 1u : 0u);
    // With rank -1 the list is empty, so there is no first element to read, and `best` goes unused
    // in those cases.
    if (k.rank >= 0) {
      EXPECT_EQ(result["myRecordList"][0]["highscore"].GetInt(), k.best);
    }
  }
}

TEST_F(RankingsTest, TheSampleRivalsAreSeededOnce) {
  const std::string rivals = std::string(GN_CONTENT_DATA_DIR) + "/../rivals/rivals.json";
  server_->Plays().SeedRivals(rivals);
  // The second call finds the mark of the first and returns; otherwise it would create the rivals
  // again as new players.
  server_->Plays().SeedRivals(rivals);
  // Song 101 of the master data here; the event window is ignored with -1.
  rapidjson::Document file;
  const std::string text = server_->Plays().FileText(-1, 101, false);
  file.Parse(text.c_str());
  ASSERT_EQ(file.Size(), 5u);  // one row per rival, seeded once
  EXPECT_STREQ(file[0]["nickname"].GetString(), "Aurora");
  EXPECT_EQ(file[0]["highscore"].GetInt(), 412000);
  EXPECT_EQ(file[0]["leaderCard"]["cardID"].GetInt(), 111);
  // A tie of 405500: the earlier play first.
  EXPECT_STREQ(file[1]["nickname"].GetString(), "<color=#ff3355>Crimson</color>");
  EXPECT_STREQ(file[2]["nickname"].GetString(), "Sol");
  // This rival has no profile code, which is written as null and not as 0.
  EXPECT_TRUE(file[3]["profileCode"].IsNull());

  const std::string broken = (master_ / "broken.json").string();
  // The rival has a nickname but no plays, which is enough to reject the file.
  std::ofstream(broken) << R"([{"nickname":"x"}])";
  DevServerConfig config;
  config.passwordIterations = 1000;
  config.key = kKey;
  // A server of its own, because server_ already holds the mark and would return before opening
  // the broken file.
  DevServer fresh(config);
  EXPECT_THROW(fresh.Plays().SeedRivals(broken), std::runtime_error);
}

}  // namespace
}  // namespace gn::devserver
