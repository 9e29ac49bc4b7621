// The stand-in server's point-reward claims from the players' SQLite rows and
// the sample master data: a card choice grants only a card of its offered
// themes at its grade, a refused claim changes nothing, and a queued limited
// choice is taken once through the mail command with id -1.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/point_reward_commands.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";

class PointRewardRows : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("gn_point_reward_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "content" / "server");
    std::filesystem::create_directories(root_ / "content" / "master");
    // Reward 1 grants a normal card pack.
    std::ofstream(root_ / "content" / "master" / "card_pack_rewards.json")
        << R"({"normal":[60,30,9,1,0],"premium":[0,50,35,13,2],"material":[100,0,0,0,0]})";
    std::ofstream(root_ / "content" / "server" / "point_rewards.json")
        << R"([{"code": 1, "item": 0}, {"code": 2, "category": 62, "grade": 2, "themeList": ["51", "52"]}])";
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.encryptAnswers = false;
    config.contentFolder = (root_ / "content").string();
    config.masterFolder = GN_CONTENT_DATA_DIR;
    config.cardSeed = 7;
    server_ = std::make_unique<DevServer>(config);
    me_ = server_->State().CreatePlayer();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  rapidjson::Document Post(const std::string& cls, const std::string& method, const std::string& more) {
    const std::string params = "[" + std::to_string(me_.objectId) + ",\"" + me_.accessToken + "\"" + more + "]";
    const std::string envelope = R"({"class":")" + cls + R"(","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    return doc;
  }
  int Code(const std::string& cls, const std::string& method, const std::string& more) {
    return Post(cls, method, more)["code"].GetInt();
  }
  int64_t Count(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(server_->State().db(), sql.c_str(), -1, &s, nullptr);
    const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
  }
  int64_t Cards() { return Count("SELECT COUNT(*) FROM card WHERE owner = " + std::to_string(me_.objectId)); }
  int64_t Claims(int code) {
    return Count("SELECT COALESCE(SUM(claims), 0) FROM store_point_claim WHERE owner = " + std::to_string(me_.objectId) +
                 " AND code = " + std::to_string(code));
  }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow me_;
};

TEST_F(PointRewardRows, ACardChoiceGrantsOnlyAnOfferedCardAtItsGradeAndARefusalChangesNothing) {
  AddPointRewardPoints(server_->State().db(), me_.objectId, 2, 150);
  const int64_t cards = Cards();
  // Not full yet: refused, nothing claimed.
  EXPECT_EQ(Code("Store", "getPointReward", ",2,521"), -1000);
  AddPointRewardPoints(server_->State().db(), me_.objectId, 2, 50);
  rapidjson::Document points = Post("Store", "getStoreCardPackPoint", ",false");
  ASSERT_EQ(points["result"].Size(), 1u);
  EXPECT_TRUE(points["result"][0]["isAvailable"].GetBool());
  EXPECT_EQ(points["result"][0]["category"].GetInt(), 62);
  EXPECT_EQ(points["result"][0]["grade"].GetInt(), 2);
  // A card of another theme, and a reward outside its window (reward 4 has
  // ended), are refused without a change.
  EXPECT_EQ(Code("Store", "getPointReward", ",2,111"), -1000);
  EXPECT_EQ(Code("Store", "getPointReward", ",4,null"), -1000);
  EXPECT_EQ(Claims(2), 0);
  EXPECT_EQ(Cards(), cards);
  // The offered card: one card at grade A, level 1, as kind 63.
  rapidjson::Document taken = Post("Store", "getPointReward", ",2,521");
  ASSERT_EQ(taken["code"].GetInt(), 1000);
  ASSERT_EQ(taken["result"].Size(), 1u);
  EXPECT_EQ(taken["result"][0]["item"].GetInt(), 63);
  EXPECT_EQ(Cards(), cards + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM card WHERE card_id = 521 AND grade = 2 AND level = 1"), 1);
  EXPECT_EQ(Claims(2), 1);
  // The points are spent: a second claim is refused.
  EXPECT_EQ(Code("Store", "getPointReward", ",2,521"), -1000);
  EXPECT_EQ(Cards(), cards + 1);
}

TEST_F(PointRewardRows, AQueuedLimitedChoiceArrivesWithTheNextClaimAndIsTakenOnceByMail) {
  AddPointRewardPoints(server_->State().db(), me_.objectId, 1, 100);
  QueueLimitedCardChoice(server_->State().db(), me_.objectId, 2, {"52"}, true);
  // Nothing offered yet: the mail command has no choice to take.
  EXPECT_EQ(Code("PostBox", "takeAttachmentSelectItem", ",-1,512,true"), -1000);
  rapidjson::Document claim = Post("Store", "getPointReward", ",1,null");
  ASSERT_EQ(claim["code"].GetInt(), 1000);
  bool offered = false;
  for (const auto& g : claim["result"].GetArray()) offered = offered || g["item"].GetInt() == 62;
  EXPECT_TRUE(offered) << "no kind-62 grant in the claim's answer";
  const int64_t cards = Cards();
  // A card outside the choice's themes is refused; the offered one is taken once.
  EXPECT_EQ(Code("PostBox", "takeAttachmentSelectItem", ",-1,511,true"), -1000);
  EXPECT_EQ(Cards(), cards);
  EXPECT_EQ(Code("PostBox", "takeAttachmentSelectItem", ",-1,512,true"), 1000);
  EXPECT_EQ(Cards(), cards + 1);
  EXPECT_EQ(Code("PostBox", "takeAttachmentSelectItem", ",-1,512,true"), -1000);
  EXPECT_EQ(Cards(), cards + 1);
}

// A mail whose attachment is a limited card choice (of reward 2's settings):
// its take grants nothing yet and offers the choice with the push; the card
// is then taken once through the mail command with the mail's id, which takes
// the mail; another player cannot take it.
TEST_F(PointRewardRows, AMailsCardChoiceIsOfferedByItsTakeAndTakenOnceWithTheMailsId) {
  sqlite3* db = server_->State().db();
  auto exec = [db](const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK); };
  Post("PostBox", "getMessageList", "");  // the mail table exists
  exec("INSERT INTO mail (object_id, provide_item, quantity, type, subject, description, provide_item_sub, is_limited,"
       " expired_at) VALUES (" + std::to_string(me_.objectId) + ", 62, 1, 0, 'Choice', '', '2', 0, 0)");
  const std::string mail = std::to_string(sqlite3_last_insert_rowid(db));
  const int64_t cards = Cards();
  rapidjson::Document take = Post("PostBox", "takeAttachment", "," + mail + ",false");
  ASSERT_EQ(take["code"].GetInt(), 1000);
  EXPECT_EQ(take["result"].Size(), 0u) << "no grant before the card is chosen";
  ASSERT_TRUE(take.HasMember("invoke"));
  bool pushed = false;
  for (const auto& i : take["invoke"].GetArray()) {
    if (std::string(i["method"].GetString()) != "limitedSelectCard") continue;
    pushed = true;
    EXPECT_EQ(i["params"][0]["grade"].GetInt(), 2);
    EXPECT_STREQ(i["params"][0]["themeList"][1].GetString(), "52");
  }
  EXPECT_TRUE(pushed);
  EXPECT_EQ(Count("SELECT state FROM mail WHERE mail_id = " + mail), 3) << "awaiting its card, no longer listed";
  EXPECT_EQ(Post("PostBox", "getMessageList", "")["result"].Size(), 0u);
  EXPECT_EQ(Code("PostBox", "takeAttachment", "," + mail + ",false"), -6006);

  // Another player's command with this mail's id takes nothing.
  PlayerRow other = server_->State().CreatePlayer();
  std::swap(me_, other);
  EXPECT_EQ(Code("PostBox", "takeAttachmentSelectItem", "," + mail + ",512,false"), -1000);
  std::swap(me_, other);

  EXPECT_EQ(Code("PostBox", "takeAttachmentSelectItem", "," + mail + ",111,false"), -1000);  // not of its themes
  EXPECT_EQ(Cards(), cards);
  rapidjson::Document chosen = Post("PostBox", "takeAttachmentSelectItem", "," + mail + ",512,false");
  ASSERT_EQ(chosen["code"].GetInt(), 1000);
  EXPECT_EQ(chosen["result"][0]["item"].GetInt(), 63);
  EXPECT_EQ(Cards(), cards + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM card WHERE card_id = 512 AND grade = 2 AND owner = " + std::to_string(me_.objectId)), 1);
  EXPECT_EQ(Count("SELECT state FROM mail WHERE mail_id = " + mail), 1);
  EXPECT_EQ(Code("PostBox", "takeAttachmentSelectItem", "," + mail + ",512,false"), -1000);
  EXPECT_EQ(Cards(), cards + 1);
}

}  // namespace
}  // namespace gn::devserver
