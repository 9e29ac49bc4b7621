// The stand-in server's collect events against the sample master data (the
// running event 21, the ended event 22): the state answer, every box kind's
// price, the cool-down and the daily cap checked by the server itself, the
// count back to 0 at a new server date, the item period's end, and every
// opening paid once in one row.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";
constexpr int64_t kHour = 3'600'000, kDay = 24 * kHour;

// The start of today's server date (UTC+9) in Unix ms: the sample's event
// windows are written relative to it.
int64_t TodayStart() {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Shifts to server time, cuts to whole days and shifts back. For 20:00 UTC, 72,000,000 +
  // 32,400,000 cuts to 86,400,000, and less nine hours that is 54,000,000: 15:00 UTC, midnight on
  // the server.
  return (now + 9 * kHour) / kDay * kDay - 9 * kHour;
}

// Each test gets a new server, a new player and its own content folder, so no tickets or openings
// carry over from one test to the next.
class CollectEventRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("gn_collect_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "content" / "master");
    std::filesystem::create_directories(root_ / "content" / "server");
    std::ofstream(root_ / "content" / "master" / "card_pack_rewards.json")
        << R"({"normal":[60,30,9,1,0],"premium":[0,50,35,13,2],"material":[100,0,0,0,0]})";
    // A copy, so that a test can rewrite the boxes without changing the sample file.
    std::filesystem::copy_file(std::filesystem::path(GN_CONTENT_DATA_DIR) / ".." / "server" / "collect_boxes.json",
                               root_ / "content" / "server" / "collect_boxes.json");
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    // Post parses the reply body directly as JSON, which needs plain answers.
    config.encryptAnswers = false;
    config.contentFolder = (root_ / "content").string();
    config.masterFolder = GN_CONTENT_DATA_DIR;
    config.cardSeed = 7;
    server_ = std::make_unique<DevServer>(config);
    // The clock is set before the player exists; At then returns early, as there is no object id
    // to issue a token for. Starting at 10:00 leaves 14 hours until the next server date.
    At(TodayStart() + 10 * kHour);
    me_ = server_->State().CreatePlayer();
  }
  void TearDown() override {
    // The server goes first, so that it no longer uses the folder when this is deleted.
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  // Tokens can expire, and the tests jump by hours or days. Each jump therefore issues a new token
  // and puts it in force, so that a refusal comes from the event's rules and not from the token.
  void At(int64_t ms) {
    server_->Clock().Set(ms);
    if (me_.objectId == 0) return;
    me_.accessToken = server_->State().IssueNextAccessToken(me_.objectId);
    server_->State().ApplyNextAccessToken(me_.objectId);
  }
  // `rest` is raw JSON for the parameters after object id and token, such as "21,5" for event 21
  // and box kind 5.
  rapidjson::Document Post(const std::string& method, const std::string& rest) {
    const std::string params = "[" + std::to_string(me_.objectId) + ",\"" + me_.accessToken + "\"," + rest + "]";
    const std::string envelope = R"({"class":"Promotion","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    return doc;
  }
  // Answers the code of the reply: 1000 for an opened box, otherwise the code of the refusal.
  int Open(int type, int64_t code = 21) {
    return Post("playGotcha", std::to_string(code) + "," + std::to_string(type))["code"].GetInt();
  }
  // Reads the first column of the first row, or -1 when there is no row. A SUM over no rows is
  // NULL and reads as 0.
  int64_t Query(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(server_->State().db(), sql.c_str(), -1, &s, nullptr);
    const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
  }
  // Changes only the tickets of an existing row; its premium count and times stay. The table must
  // exist already, which an earlier collect-event command sees to through Schema.
  void SetTickets(int64_t n) {
    const std::string sql = "INSERT INTO collect_event_state (owner, event, tickets) VALUES (" +
                            std::to_string(me_.objectId) + ", 21, " + std::to_string(n) +
                            ") ON CONFLICT (owner, event) DO UPDATE SET tickets = excluded.tickets";
    ASSERT_EQ(sqlite3_exec(server_->State().db(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  int64_t Tickets() { return Post("getCollectEventInfo", "21")["result"]["ticketCount"].GetInt64(); }
  int64_t Openings() { return Query("SELECT COUNT(*) FROM collect_event_opening"); }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow me_;
};

TEST_F(CollectEventRows, TheStateAnswersOnlyForARunningEventByItsLowBits) {
  // 65557 differs from 21 only above the low 16 bits, so it has to find the same event.
  rapidjson::Document info = Post("getCollectEventInfo", std::to_string(21 + 65536));
  ASSERT_EQ(info["code"].GetInt(), 1000);
  EXPECT_EQ(info["result"]["ticketCount"].GetInt(), 0);
  EXPECT_EQ(info["result"]["premiumTodayCount"].GetInt(), 0);
  EXPECT_FALSE(info["result"].HasMember("premiumCreatedAt"));
  // The state answer uses one code for ended and unknown events, while playGotcha answers -9008
  // for an ended one.
  EXPECT_EQ(Post("getCollectEventInfo", "22")["code"].GetInt(), -1000) << "ended";
  EXPECT_EQ(Post("getCollectEventInfo", "23")["code"].GetInt(), -1000) << "unknown";
}

TEST_F(CollectEventRows, EveryBoxIsPaidOnceWithinItsChecks) {
  Tickets();  // makes the state row
  // A normal box costs 100 tickets here: 250 becomes 150, then 50, and the third opening is
  // refused.
  SetTickets(250);
  rapidjson::Document normal = Post("playGotcha", "21,5");
  ASSERT_EQ(normal["code"].GetInt(), 1000) << (normal.HasMember("message") ? normal["message"].GetString() : "");
  EXPECT_EQ(normal["result"]["receiveItem"].Size(), 1u);
  EXPECT_EQ(normal["result"]["ticketCount"].GetInt(), 150);
  EXPECT_EQ(Open(5), 1000);
  EXPECT_EQ(Open(5), -1000) << "50 tickets are too few";
  EXPECT_EQ(Tickets(), 50);

  struct Step {
    int64_t at;  // hours after today's 10:00
    int type;
    int code;
    const char* what;
  };
  Wallet(server_->State().db()).Set(me_.objectId, "freeDiamond", 60);
  // Exactly one premium box at 300 tickets, so the second try at kind 7 fails for lack of tickets
  // while the count is still 2 of 3.
  SetTickets(300);
  // The boxes open at 10:00, 11:00 and 15:00, which fills the cap of 3. At 14:00 only three hours
  // have passed since the 11:00 opening, though four since the free box, so a cool-down counted
  // from the free box alone would show here.
  for (const Step& s : {Step{0, 6, 1000, "the free box"}, Step{1, 6, -1000, "cooling"},
                        Step{1, 7, 1000, "tickets during the cool-down"}, Step{2, 7, -1000, "no tickets left"},
                        Step{4, 6, -1000, "the cool-down runs from the last premium opening"},
                        Step{5, 8, 1000, "diamonds"}, Step{6, 8, -1000, "the daily cap of 3"},
                        Step{10, 6, -1000, "the cap holds after the cool-down"},
                        Step{14, 6, 1000, "a new server date frees the box"}}) {
    // Hour 14 is exactly midnight, the first millisecond of the next server date.
    At(TodayStart() + (10 + s.at) * kHour);
    EXPECT_EQ(Open(s.type), s.code) << s.what;
  }
  EXPECT_GE(Wallet(server_->State().db()).Get(me_.objectId, "freeDiamond"), 10) << "60 less 50, plus drawn diamonds";
  // Two normal boxes and four premium ones: three on the first date and one after midnight.
  // Refused plays leave no row.
  EXPECT_EQ(Openings(), 6) << "two normal, five premium minus the refused";
  // Two normal boxes at 100 and one premium box at 300; the free and diamond boxes add 0.
  EXPECT_EQ(Query("SELECT SUM(tickets) FROM collect_event_opening"), 500);
  EXPECT_EQ(Query("SELECT SUM(diamonds) FROM collect_event_opening"), 50);
  EXPECT_EQ(Post("getCollectEventInfo", "21")["result"]["premiumTodayCount"].GetInt(), 1);
}

// A box's select-card ticket is held on the server and its record names the
// ticket, so that the client knows which one it holds (and can use it at once).
TEST_F(CollectEventRows, AWonTicketIsHeldAndNamedInItsRecord) {
  // Works after the server has started because the boxes are read at each play. A single entry
  // makes the draw certain.
  std::ofstream(root_ / "content" / "server" / "collect_boxes.json")
      << R"([{"box":"premium","draws":1,"items":[{"item":16,"quantity":1,"detail":1,"weight":1}]}])";
  Tickets();
  rapidjson::Document box = Post("playGotcha", "21,6");
  ASSERT_EQ(box["code"].GetInt(), 1000) << (box.HasMember("message") ? box["message"].GetString() : "");
  const auto& grant = box["result"]["receiveItem"][0];
  EXPECT_EQ(grant["item"].GetInt(), 16);
  ASSERT_TRUE(grant["context"].IsArray());
  ASSERT_EQ(grant["context"].Size(), 1u);
  EXPECT_EQ(grant["context"][0]["category"].GetInt(), 16);
  EXPECT_EQ(grant["context"][0]["code"].GetInt(), 1);
  EXPECT_EQ(Query("SELECT count FROM store_ticket WHERE owner = " + std::to_string(me_.objectId) +
                  " AND category = 16 AND code = 1"),
            1);
}

TEST_F(CollectEventRows, ShortDiamondsAndTheItemEndAreRefusedWithTheirCodes) {
  Tickets();
  // Free and paid diamonds together are 40, still short of the price of 50.
  Wallet(server_->State().db()).Set(me_.objectId, "freeDiamond", 20);
  Wallet(server_->State().db()).Set(me_.objectId, "diamond", 20);
  EXPECT_EQ(Open(8), -6001);
  EXPECT_EQ(Wallet(server_->State().db()).Get(me_.objectId, "freeDiamond"), 20) << "nothing taken";
  At(TodayStart() + 62 * kDay + kHour);
  // The player has no tickets either, but the period is checked before the price, so the end of
  // the event decides the code.
  EXPECT_EQ(Open(5), -9008);
  EXPECT_EQ(Open(5, 22), -9008) << "the ended event";
  EXPECT_EQ(Openings(), 0);
}

}  // namespace
}  // namespace gn::devserver
