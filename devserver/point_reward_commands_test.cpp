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

}  // namespace
}  // namespace gn::devserver
