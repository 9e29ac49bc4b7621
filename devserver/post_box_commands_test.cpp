// The stand-in server's mail box, news and notices, computed from the
// content folder's server files and the players' mails in SQLite: the
// welcome mails, the list without taken, deleted or expired mails, the takes
// in one transaction, the refusals, and the notice version that a changed
// notice file raises and a restart keeps.
#include "devserver/post_box_commands.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devserver/card_module.h"
#include "devserver/dev_server.h"
#include "devserver/grant_module.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";

// Each test works under one temporary root that holds a content folder, which the test writes, and
// a data folder, which the server fills. Start builds a server over both and can be called again
// in the middle of a test, which acts as a restart on the same database. Requests go through
// HandleGame as a client's would, while Wallet and the direct SQL read the stored rows, so a check
// does not rest on the answer alone.
class PostBoxRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, so each depends on TearDown having emptied it.
    root_ = std::filesystem::temp_directory_path() / ("gn_postbox_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "content" / "server");
    std::filesystem::create_directories(root_ / "content" / "master");
    std::ofstream(root_ / "content" / "master" / "card_pack_rewards.json")
        << R"({"normal":[60,25,10,4,1],"premium":[0,40,40,15,5],"material":[100,0,0,0,0]})";
    // Notice 1 has no end and stays in force. Notice 2 ended at 1000 ms after the epoch, so a pull
    // lists one notice out of two.
    Write("notices.json",
          R"([{"code":1,"commentKR":"a","commentEN":"a","intervalTime":1,"isEnable":true},)"
          R"({"code":2,"commentKR":"old","commentEN":"old","intervalTime":1,"isEnable":true,"endAt":1000}])");
    Write("news.json", R"([{"ObjectID":7,"targetLanguage":0,"orderIndex":1,"bannerLocate":1},)"
                       R"({"ObjectID":8,"targetLanguage":0,"orderIndex":2,"bannerLocate":0,"endAt":1000}])");
    // The three mails cover three shapes: code 1 gives 3000 units and runs out after 72 hours,
    // code 2 has nothing attached, and code 3 names its own sender and carries markup in its
    // description. The tests below count on this order, since ids follow it.
    Write("welcome_mails.json",
          R"([{"code":1,"provideItem":9,"quantity":3000,"type":2,"subject":"Locale@3","expireHours":72},)"
          R"({"code":2,"type":1,"subject":"Welcome","description":"plain"},)"
          R"({"code":3,"provideItem":10,"quantity":1500,"sender":"Rin","type":3,"subject":"Locale@9","description":"<b>hi</b>"}])");
    // The content files are read when the server starts, so they must be written before this call.
    // A test that writes another file has to call Start again to see it.
    Start();
  }
  void TearDown() override {
    // The server goes first, so that its database is closed before the folder beneath it is
    // deleted.
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  // Opening the stream truncates the file, so a second call for a name replaces the whole content.
  // The temporary stream closes at the end of the statement, which leaves the file complete for
  // the next Start.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "content" / "server" / name) << text;
  }
  void Start() {
    // Without this reset the old server would live until the assignment below, and two servers
    // would have the same data folder open at once. Any database pointer taken from the old server
    // is invalid from here on.
    server_.reset();
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    // Requests are still sealed, but the answers come back as plain JSON that Post can parse
    // directly.
    config.encryptAnswers = false;
    config.dataFolder = (root_ / "data").string();
    config.contentFolder = (root_ / "content").string();
    config.masterFolder = GN_CONTENT_DATA_DIR;  // the card packs draw from the sample's cards
    server_ = std::make_unique<DevServer>(config);
  }
  // The params text is pasted into the envelope unchanged, so it must already be a valid JSON
  // array. A reply that is no object is recorded as a failure and still returned, because gtest's
  // fatal assertions cannot be used in a function that returns a value.
  rapidjson::Document Post(const std::string& clazz, const std::string& method, const std::string& params) {
    const std::string envelope =
        R"({"class":")" + clazz + R"(","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    return doc;
  }
  // The extra text brings its own leading comma: Me(",0") gives the id, the quoted token and then
  // 0.
  std::string Me(const std::string& more = "") const {
    return "[" + std::to_string(me_.objectId) + ",\"" + me_.accessToken + "\"" + more + "]";
  }
  // The ids keep the order of the answer, highest first. An answer without a list adds a failure
  // and gives an empty vector, so a caller that expects no mails cannot pass by mistake.
  std::vector<int64_t> MailIds() {
    rapidjson::Document list = Post("PostBox", "getMessageList", Me());
    std::vector<int64_t> ids;
    if (!list.IsObject() || !list.HasMember("result") || !list["result"].IsArray()) {
      ADD_FAILURE() << "no mail list, code " << (list.IsObject() && list.HasMember("code") ? list["code"].GetInt() : 0);
      return ids;
    }
    for (const auto& mail : list["result"].GetArray()) ids.push_back(mail["objectID"].GetInt64());
    return ids;
  }
  // The player's wallet amount of a kind (0 without a row).
  int64_t Wallet(const char* kind) {
    auto stmt = sql::Prepare(server_->State().db(), "SELECT amount FROM wallet WHERE owner = ? AND kind = ?");
    sqlite3_bind_int64(stmt.get(), 1, me_.objectId);
    sqlite3_bind_text(stmt.get(), 2, kind, -1, SQLITE_TRANSIENT);
    return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
  }
  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow me_;
};

TEST_F(PostBoxRows, ANewPlayerGetsTheWelcomeMailsAndTakesThemOnce) {
  me_ = server_->State().CreatePlayer();
  // Highest id first means the reverse of the file: ids[0] is the mail of code 3, ids[1] the plain
  // one of code 2, and ids[2] the 72-hour one of code 1.
  const std::vector<int64_t> ids = MailIds();
  ASSERT_EQ(ids.size(), 3u);
  rapidjson::Document list = Post("PostBox", "getMessageList", Me());
  const auto& gift = list["result"][0];  // highest id first
  EXPECT_STREQ(gift["sender"].GetString(), "Rin");
  EXPECT_STREQ(gift["description"].GetString(), "<b>hi</b>");
  const auto& limited = list["result"][2];
  EXPECT_TRUE(limited["isLimited"].GetBool());
  EXPECT_EQ(limited["expiredAt"].GetInt64(), me_.createdAt + 72 * 3'600'000);
  EXPECT_TRUE(list["result"][1]["provideItem"].IsNull());

  rapidjson::Document take = Post("PostBox", "takeAttachment", Me("," + std::to_string(ids[0]) + ",false"));
  ASSERT_EQ(take["code"].GetInt(), 1000);
  ASSERT_EQ(take["result"].Size(), 1u);
  EXPECT_STREQ(take["result"][0]["tag"].GetString(), "takeAttachment");
  EXPECT_EQ(take["result"][0]["quantity"].GetInt(), 1500);
  // Repeating the same take must be refused, not answered with the grant again.
  EXPECT_EQ(Post("PostBox", "takeAttachment", Me("," + std::to_string(ids[0]) + ",false"))["code"].GetInt(), -6006);
  EXPECT_EQ(MailIds().size(), 2u);
  // The taken grant is the player's, once: the retried take gave nothing.
  EXPECT_EQ(Wallet("freeRhythmPoint"), 1500);

  rapidjson::Document all = Post("PostBox", "takeAttachmentAll", Me());
  ASSERT_EQ(all["code"].GetInt(), 1000);
  EXPECT_EQ(all["result"].Size(), 1u);  // the plain notice has nothing to take and stays
  EXPECT_EQ(MailIds(), (std::vector<int64_t>{ids[1]}));
  EXPECT_EQ(Wallet("freeDiamond"), 3000);
  // Still 1500: taking everything did not pay the mail that had already been taken by itself.
  EXPECT_EQ(Wallet("freeRhythmPoint"), 1500);
  EXPECT_EQ(Post("PostBox", "delete", Me("," + std::to_string(ids[1])))["code"].GetInt(), 1000);
  EXPECT_TRUE(MailIds().empty());
  EXPECT_EQ(Post("PostBox", "delete", Me("," + std::to_string(ids[1])))["code"].GetInt(), -6006);
}

TEST_F(PostBoxRows, AnotherPlayersMailAndAnExpiredOneCannotBeTaken) {
  me_ = server_->State().CreatePlayer();
  const std::vector<int64_t> mine = MailIds();
  PlayerRow other = server_->State().CreatePlayer();
  // After the swap Me() sends the second player's id and token, while the ids in mine still belong
  // to the first player.
  std::swap(me_, other);
  MailIds();
  EXPECT_EQ(Post("PostBox", "takeAttachment", Me("," + std::to_string(mine[0]) + ",false"))["code"].GetInt(), -6006);
  std::swap(me_, other);
  // One hour past the 72-hour limit of the mail of code 1; the other two mails have no limit.
  server_->Clock().Advance(73LL * 3'600'000);
  me_.accessToken = server_->State().IssueNextAccessToken(me_.objectId);  // the old token has run out meanwhile
  server_->State().ApplyNextAccessToken(me_.objectId);
  EXPECT_EQ(MailIds().size(), 2u);  // the limited mail has expired
  // mine[2] is the expired mail. Naming its id directly is refused as well, so expiry does more
  // than hide it from the list.
  EXPECT_EQ(Post("PostBox", "takeAttachment", Me("," + std::to_string(mine[2]) + ",true"))["code"].GetInt(), -6006);
}

TEST_F(PostBoxRows, NoticesAndNewsListTheRowsWhoseWindowHasNotEndedAndAChangedFileRaisesTheVersion) {
  me_ = server_->State().CreatePlayer();
  rapidjson::Document pull = Post("PostBox", "pullNoticeMessage", Me(",0"));
  ASSERT_EQ(pull["code"].GetInt(), 1000);
  EXPECT_EQ(pull["result"]["simpleNotice"].Size(), 1u);
  const int version = pull["result"]["version"].GetInt();
  EXPECT_GT(version, 0);
  rapidjson::Document news = Post("Promotion", "getNewsData", Me());
  ASSERT_EQ(news["result"].Size(), 1u);
  EXPECT_EQ(news["result"][0]["ObjectID"].GetInt64(), 7);

  me_ = PlayerRow{};
  Start();  // the same files: the same version, the players kept
  me_ = server_->State().CreatePlayer();
  EXPECT_EQ(Post("PostBox", "pullNoticeMessage", Me(",0"))["result"]["version"].GetInt(), version);
  // This differs from the first file in two ways, the text of notice 1 and the absence of notice
  // 2, yet the version rises by one for the changed list, not once per row.
  Write("notices.json", R"([{"code":1,"commentKR":"b","commentEN":"b","intervalTime":1,"isEnable":true}])");
  Start();
  me_ = server_->State().CreatePlayer();
  EXPECT_EQ(Post("PostBox", "pullNoticeMessage", Me(",0"))["result"]["version"].GetInt(), version + 1);
}

TEST_F(PostBoxRows, UpdateNoticesListTheRowsWhoseWindowHasNotEndedAndFollowTheirFile) {
  // The rows are written with code 2 before code 1, so the checks below also prove that the answer
  // is sorted by code and not left in file order.
  Write("update_notices.json",
        R"([{"code":2,"targetLanguage":1,"orderIndex":1,"imageUrl":"a.png","title":"t","description":"d"},)"
        R"({"code":1,"targetLanguage":0,"orderIndex":2,"starAt":4102444800000},)"
        R"({"code":3,"targetLanguage":0,"orderIndex":3,"endAt":1000}])");
  Start();
  rapidjson::Document answer = Post("Promotion", "getNoticePopupData", "[]");
  ASSERT_TRUE(answer["result"].IsArray());
  // These rows point into the answer document and must not be used once it is assigned again
  // below.
  const auto& rows = answer["result"].GetArray();
  ASSERT_EQ(rows.Size(), 2u);  // the ended one is gone; one not yet begun is the client's to hold back
  EXPECT_EQ(rows[0]["code"].GetInt(), 1);
  EXPECT_EQ(rows[1]["code"].GetInt(), 2);
  EXPECT_STREQ(rows[1]["imageUrl"].GetString(), "a.png");

  // None of the earlier codes is in this file. Code 2 had no end, so a single row in the answer
  // shows that a restart removes rows the file no longer holds.
  Write("update_notices.json", R"([{"code":5,"targetLanguage":2,"orderIndex":1}])");
  Start();
  answer = Post("Promotion", "getNoticePopupData", "[]");
  ASSERT_EQ(answer["result"].Size(), 1u);
  EXPECT_EQ(answer["result"][0]["code"].GetInt(), 5);
  // The row takes no parameters, not even the user prefix, so one extra value is refused.
  EXPECT_NE(Post("Promotion", "getNoticePopupData", "[1]")["code"].GetInt(), 1000);
}

// Taking every mail takes none of them when the cards of its packs would pass
// the card room or its selectable tickets of one grade would pass 999; the
// room and the held tickets are the player's rows at the time of the take.
TEST_F(PostBoxRows, TakingEveryMailRefusesWhatWouldPassTheCardRoomOrTheHeldTicketMaximum) {
  // Taken together, these mails add 3 cards, 2 tickets of grade S and 100 rhythm points. Nothing
  // limits the points in these cases, so a zero balance after a refusal shows that the whole take
  // was undone or never begun.
  Write("welcome_mails.json",
        R"([{"code":1,"provideItem":0,"quantity":3,"type":0,"subject":"Locale@3"},)"
        R"({"code":2,"provideItem":32,"quantity":2,"provideItemSub":"S","type":0,"subject":"Locale@5"},)"
        R"({"code":3,"provideItem":10,"quantity":100,"type":2,"subject":"Locale@7"}])");
  Start();
  // The pointer is fetched after Start, which destroyed the server that SetUp had made along with
  // its database connection.
  sqlite3* db = server_->State().db();
  // The test inserts bought tickets by hand, so it makes sure the table exists instead of relying
  // on some command having created it.
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS store_ticket (owner INTEGER NOT NULL, category INTEGER NOT NULL,"
            " code INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (owner, category, code))");
  auto count = [&](const std::string& text) {
    auto stmt = sql::Prepare(db, text.c_str());
    sqlite3_bind_int64(stmt.get(), 1, me_.objectId);
    return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
  };
  // Held tickets are granted into held_item and bought ones go into store_ticket, so the two
  // sources of the ticket total can be set separately.
  struct Case {
    const char* what;
    int32_t room, owned;
    int32_t heldGrade;  // the grade of the held artist tickets (S 1, A 2)
    int64_t held, bought;
    int32_t code;
  };
  // The limits are met exactly and then passed by one: 7 + 3 cards fill a room of 10 and 8 + 3 do
  // not fit; 997 + 2 tickets make 999 and 998 + 2 make 1000. With 500 held and 498 bought the sum
  // is again 1000, while 998 of grade A leave grade S at only 2.
  for (const Case& c : {
           Case{"the pack fills the room exactly", 10, 7, 1, 0, 0, 1000},
           Case{"one card more than the room", 10, 8, 1, 0, 0, -7010},
           Case{"the tickets reach 999", 100, 0, 1, 997, 0, 1000},
           Case{"the tickets would reach 1000", 100, 0, 1, 998, 0, -5106},
           Case{"bought tickets count too", 100, 0, 1, 500, 498, -5106},
           Case{"tickets of another grade do not count", 100, 0, 2, 998, 0, 1000},
       }) {
    SCOPED_TRACE(c.what);
    // All cases share one database, so a new player for each keeps cards, tickets and points from
    // carrying over.
    me_ = server_->State().CreatePlayer();
    ASSERT_EQ(MailIds().size(), 3u);
    auto room = sql::Prepare(db, "UPDATE player SET max_card_inven = ? WHERE object_id = ?");
    sqlite3_bind_int(room.get(), 1, c.room);
    sqlite3_bind_int64(room.get(), 2, me_.objectId);
    sql::StepDone(db, room.get());
    for (int32_t i = 0; i < c.owned; ++i) {
      CardRow card;
      card.owner = me_.objectId;
      card.cardId = 1;
      server_->Cards().Add(card);
    }
    // The grade is passed here as a number, while the mail names it "S". The count below finds
    // both in the one row of code 1, so they must be stored under the same key.
    if (c.held > 0) GrantModule(server_->Cards()).Grant(me_.objectId, "test", 32, static_cast<int32_t>(c.held), c.heldGrade);
    if (c.bought > 0) {
      auto buy = sql::Prepare(db, "INSERT INTO store_ticket VALUES (?, 32, ?, ?)");
      sqlite3_bind_int64(buy.get(), 1, me_.objectId);
      sqlite3_bind_int(buy.get(), 2, c.heldGrade);
      sqlite3_bind_int64(buy.get(), 3, c.bought);
      sql::StepDone(db, buy.get());
    }

    rapidjson::Document all = Post("PostBox", "takeAttachmentAll", Me());
    ASSERT_EQ(all["code"].GetInt(), c.code);
    const int64_t cards = count("SELECT COUNT(*) FROM card WHERE owner = ?");
    const int64_t sTickets = count("SELECT count FROM held_item WHERE owner = ? AND kind = 32 AND code = 1");
    if (c.code == 1000) {
      EXPECT_TRUE(MailIds().empty());
      EXPECT_EQ(cards, c.owned + 3);
      EXPECT_EQ(sTickets, (c.heldGrade == 1 ? c.held : 0) + 2) << "the tickets keyed by their grade";
      EXPECT_EQ(Wallet("freeRhythmPoint"), 100);
    } else {
      EXPECT_EQ(MailIds().size(), 3u) << "nothing taken";
      EXPECT_EQ(cards, c.owned);
      // Each refused case holds grade S, so the count must equal what was granted. Bought tickets
      // are not in this table: the case with 498 bought still shows 500.
      EXPECT_EQ(sTickets, c.held);
      EXPECT_EQ(Wallet("freeRhythmPoint"), 0);
    }
  }
}

}  // namespace
}  // namespace gn::devserver
