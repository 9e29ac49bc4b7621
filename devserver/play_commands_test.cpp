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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "devserver/dev_server.h"
#include "devserver/grant_module.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// Drives the development server in process, sealing each command as the game client's body would
// be and opening the sealed answer. The fixture writes a small master-data and content folder,
// starts a server on it and registers a player with headphones. A test then starts a stage, passes
// the session id from the answer into a completion, and checks the answer against the database,
// wallet, cards and rankings. Tests that need other settings drop the server, write more files and
// build it again. Start must come before a completion, and Player before a command for that
// player.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";
// Written into the .notes files beside the charts. The refusal cases sit just above this value, so
// changing it means changing their counts too.
constexpr int32_t kNotes = 100;  // the play notes of song 101's hard chart
// With no card rows and the default tuning: 2 x 10000 x 3 x (2.0 + 0.4) x 1.0.
constexpr int32_t kMaxHardScore = 144000;

// Holds what the tests share: a temporary folder, a server reading it, and the token of each
// player made. Commands go through HandleGame in sealed form, while the setup and the checks reach
// straight into the server's state.
class PlayCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // in the same process share the path, so each one depends on TearDown emptying it.
    root_ = std::filesystem::temp_directory_path() / ("gn_play_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "master");
    std::filesystem::create_directories(root_ / "content/qsv");
    // Each stream here is a temporary that closes at the end of its statement, so the files are
    // complete before the server is built. Song 101 has the miss limits for one to three stars;
    // song 150 is hidden and has none.
    std::ofstream(root_ / "master/MusicData.json")
        << R"([{"code":101,"qsvEasy":"cdn:qsv/101_4.qsv?1","qsvHard":"cdn:qsv/101_13.qsv?1",)"
           R"("oneStarMaxMiss":30,"twoStarMaxMiss":15,"threeStarMaxMiss":5},)"
           R"({"code":150,"isHidden":true,"qsvHard":"cdn:qsv/150_13.qsv?1"}])";
    // The master data names the chart as cdn:qsv/101_13.qsv?1, while on disk it lies under
    // content/qsv without the suffix. Files are written for the hard charts alone, which is the
    // difficulty the starts in these tests ask for.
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
    // Needs server_ to exist already, as Player writes to its state. The result is a player past
    // the tutorial with five free headphones, which limits how many charged starts a test can
    // make.
    user_ = Player(1, 5);
  }
  void TearDown() override {
    // The server goes first, so that it no longer exists when the folder it was configured with is
    // deleted.
    server_.reset();
    std::filesystem::remove_all(root_);
  }

  // Creates the player directly in the state instead of through a sign-up command, then keeps the
  // access token so that CommandOf can put it into the envelope. Step 0 stands for a player before
  // the tutorial, and the tests use 1 for one past it. Returns the object id, which the other
  // helpers take.
  int64_t Player(int32_t tutorialStep, int32_t freeHeadphone) {
    const auto row = server_->State().CreatePlayer();
    server_->State().SetTutorialStep(row.objectId, tutorialStep);
    server_->State().SetHeadphones(row.objectId, freeHeadphone, server_->State().Now());
    tokens_[row.objectId] = row.accessToken;
    return row.objectId;
  }
  // Adds the comma before rest itself, so rest must hold at least one parameter. For a command
  // with none, call CommandOf with an empty string.
  rapidjson::Document Command(const std::string& method, int64_t id, const std::string& rest) {
    return CommandOf("Game", method, id, "," + rest);
  }
  // Builds class, method and a parameter list that begins with the player's id and token, seals
  // it, and opens the answer with the same key and IV. Here rest must bring its own leading comma.
  // It is raw JSON text, which lets a test send wrong types or a wrong number of parameters.
  rapidjson::Document CommandOf(const std::string& clazz, const std::string& method, int64_t id,
                                const std::string& rest) {
    // An id that Player did not register gets an empty token here, because the map's index
    // operator inserts a blank entry.
    const std::string envelope = R"({"class":")" + clazz + R"(","method":")" + method + R"(","params":[)" +
                                 std::to_string(id) + ",\"" + tokens_[id] + "\"" + rest + "]}";
    auto reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    // Parse copies the strings into the document, so the document stays valid after the opened
    // body, a temporary, is gone.
    doc.Parse(OpenBody(kKey, kIv, reply.body)->c_str());
    return doc;
  }
  // Starts the song at difficulty 2, the hard chart, and returns the session id that a completion
  // needs. It uses EXPECT because the ASSERT macros cannot be used in a function that returns a
  // value. On a refusal it returns 0 without touching result.
  int64_t Start(int64_t id, const std::string& method = "stageStart", int32_t music = 101) {
    auto doc = Command(method, id, std::to_string(music) + ",2,0");
    EXPECT_EQ(doc["code"].GetInt(), 1000);
    return doc["code"].GetInt() == 1000 ? doc["result"]["musicID"].GetInt64() : 0;
  }
  // A completion of the session with the given score and counts.
  int32_t Complete(int64_t id, int64_t session, int32_t score, const std::string& counts = "1,2,3,4,9",
                   const std::string& method = "stageComplete") {
    // The counts are misses, good, perfect, super perfect and the combo. The fixed tail has 0 as
    // leader card, then a flag, 0 collect notes and three further values. Tests that need another
    // leader, flag or collect count build the whole list themselves.
    return Command(method, id, std::to_string(session) + "," + std::to_string(score) + "," + counts +
                                   ",0,false,0,2,3,4")["code"]
        .GetInt();
  }
  // Adds the free headphones of the player row to the bought ones in the wallet. The sum cannot
  // show which of the two paid, so a test that cares reads freeHeadphone itself. The player must
  // exist, as the result of Find is used unchecked.
  int32_t Headphones(int64_t id) {
    return server_->State().Find(id)->freeHeadphone +
           static_cast<int32_t>(Wallet(server_->State().db()).Get(id, "headphone"));
  }
  // Returns the first column of the first row, so it serves for a COUNT or for a column of a table
  // known to hold one row. The connection belongs to the server, and a statement left unfinalized
  // would stay open on it.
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
  // Access tokens by player id. They come from the current server, so a test that builds a new one
  // clears them and makes its player again.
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
  // A lower bound and not an exact month, so the check keeps holding as the clock moves on.
  EXPECT_GE(result["yearMonth"].GetInt(), 202601);
  EXPECT_TRUE(result["simpleNotice"].IsArray());
  EXPECT_TRUE(result["version"].IsInt());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM play_session WHERE completed_at IS NULL"), 1);
  // This second start leaves another session open, so it has to come after the count of one above.
  EXPECT_NE(Start(user_), result["musicID"].GetInt64()) << "each start has a fresh id";
}

TEST_F(PlayCommandsTest, StartRefusesWhatTheMasterDataDoesNotKnowOrTheWireCannotCarry) {
  // In order: an unknown song, difficulties above and below the range, a song sent as a string, a
  // parameter too few, one too many, and a song and a last value of 40000, which is more than the
  // 32767 a signed 16-bit number holds.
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
  // Two of five are gone: the standard start and the rehearsal start cost one each, and the hidden
  // song before them cost nothing. Reading the free count alone shows that the free ones paid.
  EXPECT_EQ(server_->State().Find(user_)->freeHeadphone, 3);

  // Free headphones first, then the bought ones; without any, -6002 and no session.
  const int64_t poor = Player(1, 0);
  // With no free headphone and one bought, the next start has to be paid from the wallet and
  // leaves the player with none at all.
  Wallet(server_->State().db()).Set(poor, "headphone", 1);
  Start(poor);
  EXPECT_EQ(Headphones(poor), 0);
  // Counted after the paid start, so the comparison below sees just what the refused start does.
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
  // Reads the grade without a filter, which works because the table was just asserted to hold a
  // single play. The 4 misses lie within the three-star limit of 5 in the master data.
  EXPECT_EQ(Count("SELECT grade FROM play"), 8) << "hard, three stars with 4 misses";
  const auto records = server_->State().Records(user_);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].highscore, 90000);

  // A lower score of the same month keeps the record; a higher one raises it.
  ASSERT_EQ(Complete(user_, Start(user_), 500), 1000);
  EXPECT_EQ(server_->State().Records(user_)[0].highscore, 90000);
  // Exactly the highest score, with all 100 notes super perfect, is still accepted; one point more
  // is among the refused cases of another test.
  ASSERT_EQ(Complete(user_, Start(user_), kMaxHardScore, "0,0,0,100,100"), 1000);
  EXPECT_EQ(server_->State().Records(user_)[0].highscore, kMaxHardScore);
  // The play of 500 points is stored as well, although it left the month record alone.
  EXPECT_EQ(Plays(), 3);
}

TEST_F(PlayCommandsTest, AKeptPlaySetsTheRankingLookToItsOwnedLeaderCard) {
  CardRow card;
  card.owner = user_;
  card.cardId = 111;
  card.grade = 3;
  card.level = 20;
  // The completion names a leader by the object id of the card row, not by cardId 111. The same
  // CardRow is added twice with another owner, and each Add yields its own object id.
  const int64_t own = server_->Cards().Add(card).objectId;
  card.owner = Player(1, 5);
  const int64_t others = server_->Cards().Add(card).objectId;
  auto complete = [&](int64_t leader) {
    // Start runs while the parameters are being put together, so each call spends a headphone and
    // completes a fresh session.
    return Command("stageComplete", user_,
                   std::to_string(Start(user_)) + ",500,1,2,3,4,9," + std::to_string(leader) + ",false,0,2,3,4")["code"]
        .GetInt();
  };
  ASSERT_EQ(complete(own), 1000);
  PlayerLook look = server_->Plays().Look(user_);
  ASSERT_EQ(look.leaderCardId, 111);
  EXPECT_EQ(look.leaderGrade, 3);
  EXPECT_EQ(look.leaderLevel, 20);
  // Another player's card, or none, changes nothing.
  for (int64_t leader : {others, int64_t{0}}) {
    ASSERT_EQ(complete(leader), 1000);
    EXPECT_EQ(server_->Plays().Look(user_).leaderCardId, 111) << leader;
  }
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
    // A case with four values is sent as a standard completion; the rehearsal case overrides this.
    std::string method = "stageComplete";
  };
  // The limits are tested close to the edge where that matters: 1 + 30 + 30 + 40 makes 101
  // judgements on a chart of 100 notes, and kMaxHardScore + 1 is 144001 with the best counts
  // possible.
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
  // A refusal must not close the session either. The accepted completion further down relies on
  // this, since it uses the same session that several cases were refused on.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM play_session WHERE completed_at IS NOT NULL"), 0);

  // The session is still open; once completed, a second completion is refused.
  // A combo above the notes is a full combo with long notes held.
  ASSERT_EQ(Complete(user_, session, 1000, "0,0,0,100,180"), 1000);
  // These default counts would fit the chart, so what stands in the way is that the session is
  // already completed.
  EXPECT_EQ(Complete(user_, session, 1000), -1000);
  EXPECT_EQ(Plays(), 1);
}

TEST_F(PlayCommandsTest, RehearsalCompletionKeepsNoPlay) {
  const int64_t session = Start(user_, "rehearsalStageStart");
  auto doc = Command("rehearsalStageComplete", user_, std::to_string(session) + ",1000,1,2,3,4,9,0,false,0,2,3,4");
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  // The 0 tells that there is no transaction to claim a second reward for; provideRewardAgain
  // refuses that value.
  EXPECT_EQ(doc["result"]["transactionID"].GetInt64(), 0);
  EXPECT_EQ(Plays(), 0);
  EXPECT_TRUE(server_->State().Records(user_).empty());
  // A rehearsal keeps no play, yet its session is closed all the same, so repeating the completion
  // fails.
  EXPECT_EQ(Complete(user_, session, 1000, "1,2,3,4,9", "rehearsalStageComplete"), -1000) << "once";
}

// During a running collect event a standard completion adds the collect notes
// hit, at most the configured notes of its difficulty (hard: 12); a rehearsal
// adds none.
TEST_F(PlayCommandsTest, AStandardCompletionInACollectEventEarnsItsCollectNotes) {
  // The event files must be in place before the server that uses them is built, so the one from
  // SetUp is dropped first. With it goes State().Now(), which is why the time below comes from the
  // system clock.
  server_.reset();
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // The event runs from a day before to a day after now, in milliseconds. Its eventCode 21 points
  // to the row of the same code in CollectEventData, and config row 3003 carries the limit of 12.
  std::ofstream(root_ / "master/EventManagementData.json")
      << R"([{"code":1,"eventType":1,"eventCode":21,"eventStartAt":)" << now - 86'400'000
      << R"(,"eventEndAt":)" << now + 86'400'000 << "}]";
  std::ofstream(root_ / "master/CollectEventData.json") << R"([{"code":21,"openItemValue1":100}])";
  std::ofstream(root_ / "master/GameConfigData.json") << R"([{"code":3003,"integerValue":12}])";
  DevServerConfig config;
  config.passwordIterations = 1000;
  config.key = kKey;
  config.masterFolder = (root_ / "master").string();
  config.contentFolder = (root_ / "content").string();
  server_ = std::make_unique<DevServer>(config);
  tokens_.clear();
  user_ = Player(1, 5);
  // Plays one whole round: start, then a completion with the given collect notes in the place
  // where Complete sends 0. Start and completion must be of the same kind, or the completion is
  // refused. Returns the ticketCount of the answer.
  const auto tickets = [&](const std::string& method, const std::string& start, int collected) {
    const int64_t session = Start(user_, start);
    auto doc = Command(method, user_,
                       std::to_string(session) + ",1000,1,2,3,4,9,0,false," + std::to_string(collected) + ",2,3,4");
    EXPECT_EQ(doc["code"].GetInt(), 1000);
    return doc["result"]["ticketCount"].GetInt();
  };
  EXPECT_EQ(tickets("stageComplete", "stageStart", 7), 7);
  // The answer gives the running total: 7 from the first play plus 12 of the 40 reported makes 19.
  // The rehearsal below answers 0 instead and leaves the stored 19 as it was.
  EXPECT_EQ(tickets("stageComplete", "stageStart", 40), 19) << "at most 12 a play";
  EXPECT_EQ(tickets("rehearsalStageComplete", "rehearsalStageStart", 5), 0);
  EXPECT_EQ(Count("SELECT tickets FROM collect_event_state"), 19);
}

// The grants of a kept completion, as the answer lists them.
struct Granted {
  std::string tag;
  int32_t item = 0;
  int64_t quantity = 0;
};
// Copies the grants out of the answer, so the list stays valid when the test assigns the next
// answer to the same document. It fits stage completions; provideRewardAgain answers with a bare
// array in result and has no reward member.
std::vector<Granted> RewardsOf(const rapidjson::Document& doc) {
  std::vector<Granted> out;
  for (const auto& g : doc["result"]["reward"].GetArray())
    out.push_back({g["tag"].GetString(), g["item"].GetInt(), g["quantity"].GetInt64()});
  return out;
}

// The clear reward's rhythm points follow the client's rule: the rate of the
// most frequent of good, perfect and super perfect (ties to the better) times
// the hard factor 150, plus score / 9000 + 275 in single precision, then
// twice it rounded less it rounded up.
TEST_F(PlayCommandsTest, AClearedPlayGrantsItsRhythmPointsUnderTheClearReward) {
  struct Case {
    const char* why;
    int32_t score;
    const char* counts;
    int64_t points;
  };
  // First case: 2.0 x 150 + 90000 / 9000 + 275 = 585. Third: 0.5 x 150 + 9001 / 9000 + 275 is just
  // over 351; doubled and rounded that is 702, less 351 rounded up to 352 leaves 350. Misses do
  // not take part in the choice of the rate: the first case has as many misses as super perfects
  // and still gets 2.0.
  const Case cases[] = {
      {"super perfect most: rate 2.0", 90000, "4,2,3,4,9", 585},
      {"perfect most: rate 1.0", 0, "0,1,10,5,9", 425},
      {"good most: rate 0.5, a fraction rounding the points down", 9001, "0,50,10,5,9", 350},
      {"a tie of perfect and super perfect goes to super perfect", 0, "0,0,5,5,9", 575},
  };
  Wallet wallet(server_->State().db());
  // The four cases and the rehearsal after them use up the five headphones the player begins with,
  // so another case needs a larger stock.
  for (const Case& c : cases) {
    const int64_t before = wallet.Get(user_, "freeRhythmPoint");
    auto doc = Command("stageComplete", user_,
                       std::to_string(Start(user_)) + "," + std::to_string(c.score) + "," + c.counts + ",0,false,0,2,3,4");
    ASSERT_EQ(doc["code"].GetInt(), 1000) << c.why;
    const auto rewards = RewardsOf(doc);
    ASSERT_EQ(rewards.size(), 1u) << c.why;
    EXPECT_EQ(rewards[0].tag, "clearReward") << c.why;
    EXPECT_EQ(rewards[0].item, 10) << c.why;
    EXPECT_EQ(rewards[0].quantity, c.points) << c.why;
    EXPECT_EQ(wallet.Get(user_, "freeRhythmPoint"), before + c.points) << c.why;
  }
  // A rehearsal earns nothing.
  const int64_t before = wallet.Get(user_, "freeRhythmPoint");
  const int64_t rehearsal = Start(user_, "rehearsalStageStart");
  ASSERT_EQ(Complete(user_, rehearsal, 1000, "1,2,3,4,9", "rehearsalStageComplete"), 1000);
  EXPECT_EQ(wallet.Get(user_, "freeRhythmPoint"), before);
}

// While a burning-time window of the reward settings holds the song, the
// play earns its percentage of the clear reward once more under
// "burningTime"; outside it, or for another song, nothing more.
TEST_F(PlayCommandsTest, ABurningTimeWindowAddsItsShareOfTheClearReward) {
  server_.reset();
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  std::filesystem::create_directories(root_ / "content/server");
  // Song 101 has a window from an hour ago to an hour ahead at 20 percent. Song 150 has one that
  // ended a millisecond after the epoch, so its 50 percent must never show up.
  std::ofstream(root_ / "content/server/reward_settings.json")
      << R"([{"reward":"burningTime","musicID":101,"startAt":)" << now - 3'600'000 << R"(,"endAt":)"
      << now + 3'600'000 << R"(,"percent":20},{"reward":"burningTime","musicID":150,"startAt":0,"endAt":1,"percent":50}])";
  DevServerConfig config;
  config.passwordIterations = 1000;
  config.key = kKey;
  config.masterFolder = (root_ / "master").string();
  config.contentFolder = (root_ / "content").string();
  server_ = std::make_unique<DevServer>(config);
  tokens_.clear();
  user_ = Player(1, 5);
  auto doc = Command("stageComplete", user_, std::to_string(Start(user_)) + ",90000,4,2,3,4,9,0,false,0,2,3,4");
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  auto rewards = RewardsOf(doc);
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[1].tag, "burningTime");
  EXPECT_EQ(rewards[1].item, 10);
  EXPECT_EQ(rewards[1].quantity, 117) << "20 % of 585";
  // The new player's wallet began at zero, so the balance is the two grants of this one play, 702
  // in all.
  EXPECT_EQ(Wallet(server_->State().db()).Get(user_, "freeRhythmPoint"), 585 + 117);
  // The hidden song's window has ended.
  doc = Command("stageComplete", user_, std::to_string(Start(user_, "stageStart", 150)) + ",0,0,1,10,5,9,0,false,0,2,3,4");
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  EXPECT_EQ(RewardsOf(doc).size(), 1u);
}

// The clear reward of a completed transaction is granted once more, once;
// a second claim, another player's transaction and a rehearsal's 0 answer
// -11003 and grant nothing.
TEST_F(PlayCommandsTest, TheClearRewardIsGrantedAgainOnceForItsOwnTransaction) {
  auto doc = Command("stageComplete", user_, std::to_string(Start(user_)) + ",90000,4,2,3,4,9,0,false,0,2,3,4");
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  const std::string transaction = std::to_string(doc["result"]["transactionID"].GetInt64());
  Wallet wallet(server_->State().db());
  ASSERT_EQ(wallet.Get(user_, "freeRhythmPoint"), 585);
  const int64_t other = Player(1, 5);
  // The refused claims come before the owner's own, which shows that another player's attempt does
  // not use up the transaction.
  EXPECT_EQ(Command("provideRewardAgain", other, transaction)["code"].GetInt(), -11003);
  EXPECT_EQ(Command("provideRewardAgain", user_, "0")["code"].GetInt(), -11003);
  doc = Command("provideRewardAgain", user_, transaction);
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  ASSERT_TRUE(doc["result"].IsArray());
  ASSERT_EQ(doc["result"].Size(), 1u);
  EXPECT_STREQ(doc["result"][0]["tag"].GetString(), "clearReward");
  EXPECT_EQ(doc["result"][0]["quantity"].GetInt(), 585);
  // One grant came from the completion and one from the claim, 1170 together. The refused second
  // claim below must leave this balance unchanged.
  EXPECT_EQ(wallet.Get(user_, "freeRhythmPoint"), 2 * 585);
  EXPECT_EQ(Command("provideRewardAgain", user_, transaction)["code"].GetInt(), -11003);
  EXPECT_EQ(wallet.Get(user_, "freeRhythmPoint"), 2 * 585);
  EXPECT_EQ(wallet.Get(other, "freeRhythmPoint"), 0);
}

// A completion that lifts the player's week score past rivals of the weekly
// group grants one free headphone per rival passed under
// "leagueGiftHeadPhone"; a rival still ahead counts nothing, nor does a play
// that passes no one.
TEST_F(PlayCommandsTest, PassingWeeklyRivalsGrantsAHeadphoneEach) {
  const int64_t now = server_->State().Now();
  const int64_t rivals[] = {Player(1, 0), Player(1, 0), Player(1, 0)};
  const int32_t scores[] = {300, 200, 100000};
  // The rivals' plays are put straight into the rankings, with no session, charge or chart check.
  // That is why the rivals can do with no headphones and song 102 need not be in the master data.
  for (int i = 0; i < 3; ++i) {
    PlayRow play;
    play.objectId = rivals[i];
    play.musicId = 102;
    play.score = scores[i];
    play.playedAt = now - 1000;
    server_->Plays().AddPlay(play);
  }
  // All four players ask for their weekly rank before the completion, while the rivals' scores are
  // already stored and user_ has none.
  for (int64_t id : {user_, rivals[0], rivals[1], rivals[2]})
    ASSERT_EQ(CommandOf("LeagueWeekly", "getRank", id, "")["code"].GetInt(), 1000);
  const int32_t headphones = Headphones(user_);
  auto doc = Command("stageComplete", user_, std::to_string(Start(user_)) + ",1000,4,2,3,4,9,0,false,0,2,3,4");
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  const auto rewards = RewardsOf(doc);
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[1].tag, "leagueGiftHeadPhone");
  EXPECT_EQ(rewards[1].item, 11);
  // The 1000 points pass the rivals at 300 and 200 but not the one at 100000.
  EXPECT_EQ(rewards[1].quantity, 2);
  EXPECT_EQ(Headphones(user_), headphones - 1 + 2) << "one spent on the start, two gifted";
  doc = Command("stageComplete", user_, std::to_string(Start(user_)) + ",900,4,2,3,4,9,0,false,0,2,3,4");
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  EXPECT_EQ(RewardsOf(doc).size(), 1u) << "a lower score passes no one";
}

// The reward settings' challenge is seeded for each player and answered by
// the stage status and the starts; a miss of its song and chart costs a try, a
// play of another song none; reaching the score grants the challenge's item
// and the settings' packs under the clear reward, and ends the challenge.
TEST_F(PlayCommandsTest, AChallengeReachedGrantsItsRewardsUnderTheClearReward) {
  server_.reset();
  std::filesystem::create_directories(root_ / "content/server");
  std::filesystem::create_directories(root_ / "content/master");
  // The challenge asks for 50000 points on song 101 at difficulty 2, within three tries, for 100
  // of item 10. The two challengeReward rows add 10 of item 0 and 3 of item 2, the packs whose
  // cards are counted at the end.
  std::ofstream(root_ / "content/server/reward_settings.json")
      << R"([{"reward":"challenge","musicID":101,"difficult":2,"missionType":1,"achieveReference":50000,)"
         R"("remainingCount":3,"item":10,"quantity":100},)"
         R"({"reward":"challengeReward","item":0,"quantity":10},{"reward":"challengeReward","item":2,"quantity":3}])";
  // Each row of rates adds up to 100. The card files that follow know a single card, 111, so the
  // test counts the cards drawn and does not look at which they are.
  std::ofstream(root_ / "content/master/card_pack_rewards.json")
      << R"({"normal":[60,30,9,1,0],"premium":[0,50,35,13,2],"material":[100,0,0,0,0]})";
  std::ofstream(root_ / "master/CardData.json") << R"([{"code":111,"percentage":1,"material":0}])";
  std::ofstream(root_ / "master/CardBalanceData.json")
      << R"([{"code":0,"minScore":1,"maxScore":9,"minEnergy":1,"maxEnergy":9}])";
  DevServerConfig config;
  config.passwordIterations = 1000;
  config.key = kKey;
  config.masterFolder = (root_ / "master").string();
  config.contentFolder = (root_ / "content").string();
  server_ = std::make_unique<DevServer>(config);
  tokens_.clear();
  user_ = Player(1, 9);
  auto status = CommandOf("Game", "getStageStatus", user_, "");
  ASSERT_EQ(status["code"].GetInt(), 1000);
  ASSERT_TRUE(status["result"]["challenge"].IsObject());
  EXPECT_EQ(status["result"]["challenge"]["musicID"].GetInt(), 101);
  EXPECT_EQ(status["result"]["challenge"]["achieveReference"].GetInt(), 50000);
  EXPECT_EQ(status["result"]["challenge"]["remainingCount"].GetInt(), 3);

  // 1000 points miss the reference of 50000, so the tries fall from 3 to 2 while the play still
  // earns its normal clear reward.
  auto doc = Command("stageComplete", user_, std::to_string(Start(user_)) + ",1000,4,2,3,4,9,0,true,0,2,3,4");
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  EXPECT_EQ(doc["result"]["challenge"]["remainingCount"].GetInt(), 2) << "a miss costs a try";
  EXPECT_EQ(RewardsOf(doc).size(), 1u);
  doc = Command("stageComplete", user_, std::to_string(Start(user_, "stageStart", 150)) + ",60000,0,1,10,5,9,0,false,0,2,3,4");
  // The 60000 points would have reached the reference, so it is the song alone that keeps this
  // play out of the challenge.
  EXPECT_EQ(doc["result"]["challenge"]["remainingCount"].GetInt(), 2) << "another song counts nothing";

  doc = Command("stageComplete", user_, std::to_string(Start(user_)) + ",60000,4,2,3,4,9,0,true,0,2,3,4");
  ASSERT_EQ(doc["code"].GetInt(), 1000) << (doc.HasMember("message") && doc["message"].IsString() ? doc["message"].GetString() : "");
  EXPECT_TRUE(doc["result"]["challenge"].IsNull()) << "reached: over";
  const auto rewards = RewardsOf(doc);
  ASSERT_EQ(rewards.size(), 4u);
  // The first entry is the play's own reward: 300 + 60000 / 9000 + 275 is about 581.67; doubled
  // and rounded that is 1163, less 582 leaves 581. Then come the challenge's item and the two
  // packs, in the order of the settings file.
  const std::pair<int32_t, int64_t> expected[] = {{10, 581}, {10, 100}, {0, 10}, {2, 3}};
  for (size_t i = 0; i < rewards.size(); ++i) {
    EXPECT_EQ(rewards[i].tag, "clearReward") << i;
    EXPECT_EQ(rewards[i].item, expected[i].first) << i;
    EXPECT_EQ(rewards[i].quantity, expected[i].second) << i;
  }
  EXPECT_EQ(doc["result"]["reward"][2]["context"].Size(), 10u);
  EXPECT_EQ(doc["result"]["reward"][3]["context"].Size(), 3u);
  // The player had no cards before, so these are the 10 and the 3 from the two packs, the same
  // numbers the context lists show.
  EXPECT_EQ(server_->Cards().Cards(user_).size(), 13u);
  EXPECT_TRUE(CommandOf("Game", "getStageStatus", user_, "")["result"]["challenge"].IsNull());
  // The video's second reward gives the rhythm points again, not the packs.
  doc = Command("provideRewardAgain", user_, std::to_string(doc["result"]["transactionID"].GetInt64()));
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  ASSERT_EQ(doc["result"].Size(), 2u);
  EXPECT_EQ(doc["result"][0]["quantity"].GetInt(), 581);
  EXPECT_EQ(doc["result"][1]["quantity"].GetInt(), 100);
  // Still 13, so the second claim repeated the two item 10 grants and drew no further cards.
  EXPECT_EQ(server_->Cards().Cards(user_).size(), 13u);
}

}  // namespace
}  // namespace gn::devserver
