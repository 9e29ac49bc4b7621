// The takes of selectable-card tickets on the stand-in server, over the
// sample master data: what each ticket kind spends and grants, the mail's
// ticket taken as its chosen card, and every request the server must refuse
// without changing anything.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "devserver/card_module.h"
#include "devserver/dev_server.h"
#include "devserver/grant_module.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";
// The sample special store: row 3 the single-card ticket 1 (grade S, every
// group), row 10 ticket 2 (grade A, groups 1, 2 and 4), row 8 the artist
// ticket 3 (spends 2), row 9 the group ticket 4 (spends 5).
constexpr int kSingleRow = 3, kNarrowRow = 10, kArtistRow = 8, kGroupRow = 9;

// Gives each test a new server in the same process and two players. Requests go through Post as a
// client's would, while rows are planted and checked directly in the server's database.
class SelectItemRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process reuse the path in turn, so TearDown has to remove it.
    root_ = std::filesystem::temp_directory_path() / ("gn_select_item_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "content" / "master");
    std::ofstream(root_ / "content" / "master" / "card_pack_rewards.json")
        << R"({"normal":[60,30,9,1,0],"premium":[0,50,35,13,2],"material":[100,0,0,0,0]})";
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    // Answers come back as plain JSON that Post can parse; the requests are still sealed.
    config.encryptAnswers = false;
    config.contentFolder = (root_ / "content").string();
    config.masterFolder = GN_CONTENT_DATA_DIR;
    // A fixed seed for the card draws; even so, the tests check ranges and sets, not one exact
    // draw.
    config.cardSeed = 7;
    server_ = std::make_unique<DevServer>(config);
    me_ = server_->State().CreatePlayer();
    other_ = server_->State().CreatePlayer();
    Post("Store", "getBuyCount", Me(me_));  // makes the store tables
    Post("Store", "getConsumableItemCount", Me(me_));  // and the granted items' table
  }
  void TearDown() override {
    // The server goes before the folder because its content folder lies inside it.
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  rapidjson::Document Post(const std::string& clazz, const std::string& method, const std::string& params) {
    // The parameters are spliced in unquoted, so they must already be a complete JSON array, such
    // as the one Me builds.
    const std::string envelope =
        R"({"class":")" + clazz + R"(","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    // An EXPECT, because the fatal ASSERT form can only be used in functions that return void.
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    return doc;
  }
  // The text in `more` must bring its own leading comma: ",3,321" gives the user, the token, 3 and
  // 321.
  static std::string Me(const PlayerRow& p, const std::string& more = "") {
    return "[" + std::to_string(p.objectId) + ",\"" + p.accessToken + "\"" + more + "]";
  }
  int64_t Count(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(server_->State().db(), sql.c_str(), -1, &s, nullptr);
    // A statement that fails or finds no row gives -1, so a mistaken query cannot pass for a count
    // of 0.
    const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
  }
  // Plants bought tickets without a purchase. A second call for the same ticket replaces the
  // count: 2 and then 4 leaves 4, not 6. The table exists only because SetUp has already asked for
  // the buy count.
  void Hold(const PlayerRow& p, int kind, int code, int count) {
    const std::string sql = "INSERT INTO store_ticket VALUES (" + std::to_string(p.objectId) + "," +
                            std::to_string(kind) + "," + std::to_string(code) + "," + std::to_string(count) +
                            ") ON CONFLICT DO UPDATE SET count = excluded.count";
    ASSERT_EQ(sqlite3_exec(server_->State().db(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // The tickets held, bought and granted alike.
  int64_t Held(const PlayerRow& p, int kind, int code) {
    // The two tables name the kind differently, category for bought tickets and kind for granted
    // ones. A sum over no rows is NULL in SQL, which COALESCE turns into 0.
    const std::string of = " WHERE owner = " + std::to_string(p.objectId) + " AND code = " + std::to_string(code);
    return Count("SELECT COALESCE(SUM(count), 0) FROM store_ticket" + of + " AND category = " + std::to_string(kind)) +
           Count("SELECT COALESCE(SUM(count), 0) FROM held_item" + of + " AND kind = " + std::to_string(kind));
  }
  // The store's count of a kind and code as the login reads it; 0 when not listed.
  int64_t Listed(const PlayerRow& p, int kind, int code) {
    // Asks the server where Held reads the tables, so a test can compare what the client is told
    // with what is stored.
    const auto doc = Post("Store", "getConsumableItemCount", Me(p));
    EXPECT_EQ(doc["code"].GetInt(), 1000);
    for (const auto& row : doc["result"].GetArray())
      if (row["category"].GetInt() == kind && row["code"].GetInt() == code) return row["count"].GetInt64();
    return 0;
  }
  size_t Cards(const PlayerRow& p) { return server_->Cards().Cards(p.objectId).size(); }
  int64_t Mail(const PlayerRow& p, int item, const std::string& ticket, int quantity = 1) {
    // The mail is not limited, so its expiry of 0 is not looked at. The state is left to the
    // column's default, which the refusal test reads back as 0.
    const std::string sql =
        "INSERT INTO mail (object_id, provide_item, quantity, sender, type, subject, description, provide_item_sub,"
        " is_limited, expired_at) VALUES (" +
        std::to_string(p.objectId) + "," + std::to_string(item) + "," + std::to_string(quantity) +
        ",'',1,'Ticket','','" + ticket + "',0,0)";
    EXPECT_EQ(sqlite3_exec(server_->State().db(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    return sqlite3_last_insert_rowid(server_->State().db());
  }
  int MailState(int64_t id) { return static_cast<int>(Count("SELECT state FROM mail WHERE mail_id = " + std::to_string(id))); }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  // The first player sends the requests; the second owns the mail that the first must not be able
  // to take.
  PlayerRow me_, other_;
};

TEST_F(SelectItemRows, ASingleCardTicketGrantsTheChosenCardAtItsGradeAndSpendsOne) {
  // Two are held so that a take clearing them all would show: exactly one must remain.
  Hold(me_, 16, 1, 2);
  const auto doc = Post("Store", "selectItem", Me(me_, "," + std::to_string(kSingleRow) + ",321"));
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  const auto& grant = doc["result"][0];
  EXPECT_EQ(grant["item"].GetInt(), 17);
  ASSERT_EQ(grant["context"].Size(), 1u);
  EXPECT_EQ(grant["context"][0]["cardID"].GetInt(), 321);
  EXPECT_EQ(grant["context"][0]["grade"].GetInt(), 3) << "the ticket's grade S";
  EXPECT_EQ(Held(me_, 16, 1), 1);
  // The stored cards are checked as well as the answer. Grade 3 at level 1 uses stat row 1 + 3 * 5
  // - 1 = 15.
  const auto cards = server_->Cards().Cards(me_.objectId);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].cardId, 321);
  // The stat range of grade S level 1: score 70 to 79, energy 68 to 77.
  EXPECT_GE(cards[0].score, 70);
  EXPECT_LE(cards[0].score, 79);
}

TEST_F(SelectItemRows, ArtistAndGroupTicketsSpendTheirConfiguredCountAndGrantFromTheGroup) {
  // Exactly the configured count, so the take must succeed and leave 0.
  Hold(me_, 32, 3, 2);
  auto doc = Post("Store", "selectItem", Me(me_, "," + std::to_string(kArtistRow) + ",2"));
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  EXPECT_EQ(doc["result"][0]["item"].GetInt(), 54);
  ASSERT_EQ(doc["result"][0]["context"].Size(), 1u);
  const int artistCard = doc["result"][0]["context"][0]["cardID"].GetInt();
  // Which member is drawn is left open; any of the group's four cards will do.
  EXPECT_TRUE(std::set<int>({211, 221, 231, 241}).count(artistCard)) << artistCard;
  EXPECT_EQ(Held(me_, 32, 3), 0);

  Hold(me_, 33, 4, 5);
  doc = Post("Store", "selectItem", Me(me_, "," + std::to_string(kGroupRow) + ",2"));
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  EXPECT_EQ(doc["result"][0]["item"].GetInt(), 55);
  std::set<int> granted;
  for (const auto& card : doc["result"][0]["context"].GetArray()) granted.insert(card["cardID"].GetInt());
  // The set can be exact despite the random draws because each member of group 2 has a single
  // offered card.
  EXPECT_EQ(granted, (std::set<int>{211, 221, 231, 241})) << "one card for each member";
  EXPECT_EQ(Held(me_, 33, 4), 0);
  // One card from the artist ticket and four from the group ticket. The total would also reveal a
  // duplicate that the set above hides.
  EXPECT_EQ(Cards(me_), 5u);
}

// Tickets that came by mail or as rewards are held as the bought ones are:
// counted at login and spent by the store's take, the granted ones first.
TEST_F(SelectItemRows, MailedTicketsAreCountedAndSpentWithTheBoughtOnes) {
  // Five grade-C group tickets by mail, a single-card ticket as a reward.
  const int64_t mail = Mail(me_, 33, "C", 5);
  // The plain take turns the mail's letter C into ticket code 4, as the count read below shows.
  ASSERT_EQ(Post("PostBox", "takeAttachment", Me(me_, "," + std::to_string(mail) + ",false"))["code"].GetInt(), 1000);
  GrantModule(server_->Cards()).Grant(me_.objectId, "reward", 16, 1, 1);
  EXPECT_EQ(Listed(me_, 33, 4), 5);
  auto doc = Post("Store", "selectItem", Me(me_, "," + std::to_string(kGroupRow) + ",2"));
  ASSERT_EQ(doc["code"].GetInt(), 1000) << "the mailed group tickets spent";
  EXPECT_EQ(doc["result"][0]["context"].Size(), 4u);
  EXPECT_EQ(Held(me_, 33, 4), 0);
  EXPECT_EQ(Listed(me_, 33, 4), 0);

  // Two granted and four bought: a take of five spends the granted first.
  ASSERT_EQ(sqlite3_exec(server_->State().db(),
                         ("UPDATE held_item SET count = 2 WHERE kind = 33 AND owner = " + std::to_string(me_.objectId))
                             .c_str(),
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  Hold(me_, 33, 4, 4);
  EXPECT_EQ(Listed(me_, 33, 4), 6);
  ASSERT_EQ(Post("Store", "selectItem", Me(me_, "," + std::to_string(kGroupRow) + ",2"))["code"].GetInt(), 1000);
  // A 0 also shows that the emptied row is kept, since Count gives -1 for a missing one.
  EXPECT_EQ(Count("SELECT count FROM held_item WHERE kind = 33 AND owner = " + std::to_string(me_.objectId)), 0);
  // Of the six tickets, five were spent: both granted ones and three of the four bought, which
  // leaves one.
  EXPECT_EQ(Held(me_, 33, 4), 1);
  EXPECT_EQ(Listed(me_, 33, 4), 1);
  EXPECT_EQ(Post("Store", "selectItem", Me(me_, "," + std::to_string(kGroupRow) + ",2"))["code"].GetInt(), -1000)
      << "one ticket is not five";
  EXPECT_EQ(Held(me_, 33, 4), 1);

  // The rewarded single-card ticket taken through its special-store row.
  EXPECT_EQ(Listed(me_, 16, 1), 1);
  ASSERT_EQ(Post("Store", "selectItem", Me(me_, "," + std::to_string(kSingleRow) + ",321"))["code"].GetInt(), 1000);
  EXPECT_EQ(Held(me_, 16, 1), 0);
  // Two group takes of four cards each and the single card make nine; the refused take added none.
  EXPECT_EQ(Cards(me_), 9u);
}

// Follows one mail from open (0) through waiting for its card (3) to taken (1), and then tries it
// again.
TEST_F(SelectItemRows, AMailTicketIsTakenOnceAsTheChosenCard) {
  const int64_t mail = Mail(me_, 16, "1");
  // The plain take keeps the mail waiting for the card and names the ticket.
  auto doc = Post("PostBox", "takeAttachment", Me(me_, "," + std::to_string(mail) + ",false"));
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  ASSERT_TRUE(doc.HasMember("invoke"));
  EXPECT_STREQ(doc["invoke"][0]["method"].GetString(), "selectCardAvailable");
  EXPECT_EQ(doc["invoke"][0]["params"][0]["code"].GetInt(), 1);
  EXPECT_EQ(MailState(mail), 3);
  // The ticket's record names it: the client holds it until the choice.
  ASSERT_EQ(doc["result"][0]["context"].Size(), 1u);
  EXPECT_EQ(doc["result"][0]["context"][0]["category"].GetInt(), 16);
  EXPECT_EQ(doc["result"][0]["context"][0]["code"].GetInt(), 1);

  // The limited flag the client names is not the server's to take.
  doc = Post("PostBox", "takeAttachmentSelectItem", Me(me_, "," + std::to_string(mail) + ",511,true"));
  ASSERT_EQ(doc["code"].GetInt(), 1000);
  EXPECT_EQ(doc["result"][0]["item"].GetInt(), 17);
  EXPECT_EQ(doc["result"][0]["context"][0]["cardID"].GetInt(), 511);
  EXPECT_EQ(MailState(mail), 1);
  EXPECT_EQ(Cards(me_), 1u);
  // The same mail and card again: state 1 is no longer one the take looks for, so no mail is
  // found.
  doc = Post("PostBox", "takeAttachmentSelectItem", Me(me_, "," + std::to_string(mail) + ",511,false"));
  EXPECT_EQ(doc["code"].GetInt(), -1000) << "a second take";
  EXPECT_EQ(Cards(me_), 1u);
}

// The cases run one after another against the same server without a reset, so anything a refused
// request changed would still be there for the later checks.
TEST_F(SelectItemRows, RefusedTakesChangeNothing) {
  // Tickets are held for the single-card cases so that those are refused for the card and not for
  // an empty hand. The artist ticket is one short of the two it spends, and no group ticket is
  // held.
  Hold(me_, 16, 1, 1);
  Hold(me_, 16, 2, 1);
  Hold(me_, 32, 3, 1);
  const int64_t mine = Mail(me_, 16, "2");
  const int64_t theirs = Mail(other_, 16, "1");
  // Kind 4 is not a selectable-card ticket, so the take is refused before the empty ticket text is
  // read.
  const int64_t notTicket = Mail(me_, 4, "");
  const struct {
    const char* name;
    const char* clazz;
    const char* method;
    std::string more;
    int code;
  } cases[] = {
      {"a card outside the ticket's groups", "Store", "selectItem", "," + std::to_string(kNarrowRow) + ",311", -1000},
      {"a card that is not selectable", "Store", "selectItem", "," + std::to_string(kSingleRow) + ",122", -1000},
      {"a card outside its period", "Store", "selectItem", "," + std::to_string(kSingleRow) + ",112", -1000},
      {"an unknown card", "Store", "selectItem", "," + std::to_string(kSingleRow) + ",9999", -1000},
      {"a store item that is no ticket", "Store", "selectItem", ",1,111", -1000},
      {"an unknown store item", "Store", "selectItem", ",999,111", -1000},
      {"fewer artist tickets than spent", "Store", "selectItem", "," + std::to_string(kArtistRow) + ",2", -1000},
      {"a group ticket not held", "Store", "selectItem", "," + std::to_string(kGroupRow) + ",2", -1000},
      {"another player's mail", "PostBox", "takeAttachmentSelectItem", "," + std::to_string(theirs) + ",111,false",
       -1000},
      {"a mail card outside the ticket", "PostBox", "takeAttachmentSelectItem",
       "," + std::to_string(mine) + ",311,false", -1000},
      {"a mail without a ticket", "PostBox", "takeAttachmentSelectItem",
       "," + std::to_string(notTicket) + ",111,false", -1000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Post(c.clazz, c.method, Me(me_, c.more))["code"].GetInt(), c.code) << c.name;
    EXPECT_EQ(Cards(me_), 0u) << c.name;
  }
  // Checked once after the loop, which is enough because a ticket spent by any case would stay
  // missing.
  EXPECT_EQ(Held(me_, 16, 1), 1);
  EXPECT_EQ(Held(me_, 16, 2), 1);
  EXPECT_EQ(Held(me_, 32, 3), 1);
  EXPECT_EQ(MailState(mine), 0);
  EXPECT_EQ(MailState(theirs), 0);
}

TEST_F(SelectItemRows, AGrantThatDoesNotFitTheRoomIsRefused) {
  // The full price is held, so only the lack of room can cause the refusal.
  Hold(me_, 33, 4, 5);
  // Room for three more cards; group 2 has four members.
  for (int i = 0; i < 197; ++i) server_->Cards().Add({0, me_.objectId, 111, 0, 1, 10, 10, false, false, 0});
  // 197 cards and four more make 201. The code differs from the -1000 of the other refusals, so a
  // full inventory can be told apart.
  EXPECT_EQ(Post("Store", "selectItem", Me(me_, "," + std::to_string(kGroupRow) + ",2"))["code"].GetInt(), -7010);
  // The room is checked before the tickets are spent, so all five remain.
  EXPECT_EQ(Held(me_, 33, 4), 5);
  EXPECT_EQ(Cards(me_), 197u);
}

}  // namespace
}  // namespace gn::devserver
