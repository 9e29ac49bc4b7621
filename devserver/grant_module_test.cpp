// The grant module against a stand-in server's own state: each kind changes
// the rows it names and answers the record the client reads.

#include "devserver/grant_module.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sqlite3.h>

#include <rapidjson/document.h>

#include "devserver/card_module.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include <unistd.h>

namespace gn::devserver {
namespace {

// Gives each test a fresh server with one new player and a grant module on that server's cards.
// The files live in a temporary folder that is removed afterwards.
class GrantModuleTest : public ::testing::Test {
 protected:
  GrantModuleTest() {
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the path, so leftovers are removed before the folder is made again.
    root_ = std::filesystem::temp_directory_path() / ("gn_grant_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "content/master");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server below is built.
    std::ofstream(root_ / "content/master/card_pack_rewards.json")
        << R"({"normal":[60,25,10,4,1],"premium":[0,40,40,15,5],"material":[100,0,0,0,0]})";
    DevServerConfig config;
    config.key = "0123456789abcdef0123456789abcdef";
    config.dataFolder = (root_ / "data").string();
    config.masterFolder = GN_CONTENT_DATA_DIR;
    config.contentFolder = (root_ / "content").string();
    config.cardSeed = 7;
    server_ = std::make_unique<DevServer>(config);
    player_ = server_->State().CreatePlayer();
    grants_ = std::make_unique<GrantModule>(server_->Cards());
  }
  // Adds up the quantities of the player's mails rather than counting the mails. SUM over no rows
  // is NULL, which COALESCE turns into 0.
  int64_t Mails() {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(server_->State().db(), "SELECT COALESCE(SUM(quantity), 0) FROM mail WHERE object_id = ?", -1,
                       &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, player_.objectId);
    sqlite3_step(stmt);
    const int64_t n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
  }
  // Parse copies what it needs, so the document stays valid after the text passed in, often a
  // temporary, is gone.
  static rapidjson::Document Read(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    return d;
  }
  Wallet Purse() { return Wallet(server_->State().db()); }

  ~GrantModuleTest() override {
    // The order matters: the grant module refers to the server's card module and goes first, and
    // the server goes before the folder that holds its data.
    grants_.reset();
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow player_;
  std::unique_ptr<GrantModule> grants_;
};

TEST_F(GrantModuleTest, EachCountedKindLandsInItsOwnColumn) {
  struct Row {
    int32_t kind;
    const char* wallet;
  };
  const Row rows[] = {{4, "diamond"},          {9, "freeDiamond"},     {5, "rhythmPoint"},
                      {10, "freeRhythmPoint"}, {6, "headphone"},       {7, "nicknameChanger"},
                      {12, "vintreCoin"},      {13, "freeVintreCoin"}, {14, "themeChanger"},
                      {3, "cardInvenExpandCount"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // Compares with the balance before the grant, so the test holds whatever a new player starts
    // with.
    const int64_t before = Purse().Get(player_.objectId, row.wallet);
    const auto out = grants_->Grant(player_.objectId, "signUp", row.kind, 30);
    EXPECT_EQ(Purse().Get(player_.objectId, row.wallet), before + 30);
    auto record = Read(out.recentProvide);
    EXPECT_EQ(record["item"].GetInt(), row.kind);
    EXPECT_EQ(record["quantity"].GetInt(), 30);
    EXPECT_STREQ(record["tag"].GetString(), "signUp");
    EXPECT_FALSE(record.HasMember("context"));
  }
  // Kind 11 is checked apart from the table because its count is on the player row, where Purse()
  // would not show it.
  const int32_t freeHeadphones = server_->State().Find(player_.objectId)->freeHeadphone;
  grants_->Grant(player_.objectId, "", 11, 2);
  EXPECT_EQ(server_->State().Find(player_.objectId)->freeHeadphone, freeHeadphones + 2);
  // Kinds the server does not deliver change nothing.
  for (int32_t kind : {26, 28, 64, 99}) EXPECT_FALSE(Read(grants_->Grant(player_.objectId, "", kind, 1).recentProvide).HasMember("context"));
}

TEST_F(GrantModuleTest, TicketsAreHeldByKindAndCodeAndAnsweredWithTheirCount) {
  grants_->Grant(player_.objectId, "", 16, 1, 2);
  const auto out = grants_->Grant(player_.objectId, "", 16, 2, 2);
  // 1 + 2 = 3 shows that the second grant adds to the row instead of replacing it. The next check
  // uses the same code under another kind, which must stay a separate count.
  EXPECT_EQ(grants_->HeldCount(player_.objectId, 16, 2), 3);
  EXPECT_EQ(grants_->HeldCount(player_.objectId, 33, 2), 0);
  auto record = Read(out.recentProvide);
  ASSERT_TRUE(record["context"].IsArray());
  EXPECT_EQ(record["context"][0]["category"].GetInt(), 16);
  EXPECT_EQ(record["context"][0]["code"].GetInt(), 2);
}

TEST_F(GrantModuleTest, APackLargerThanTheFreeRoomSendsItsRestToOneMail) {
  const int32_t room = grants_->InventoryRoom(player_.objectId);
  // Fill the room but for 4 places.
  grants_->Grant(player_.objectId, "", 0, room - 4);
  ASSERT_EQ(static_cast<int32_t>(server_->Cards().Cards(player_.objectId).size()), room - 4);
  EXPECT_EQ(Mails(), 0);
  // 10 cards meet 4 free places: 4 are added, which fills the room, and 6 go to the mail. The
  // expectations below follow these numbers.
  const auto out = grants_->Grant(player_.objectId, "clearReward", 0, 10);
  EXPECT_TRUE(out.sentToPostBox);
  EXPECT_EQ(static_cast<int32_t>(server_->Cards().Cards(player_.objectId).size()), room);
  EXPECT_EQ(Mails(), 6);
  auto record = Read(out.recentProvide);
  ASSERT_TRUE(record["context"].IsArray());
  EXPECT_EQ(record["context"].Size(), 4u);  // only the cards that fit
  CommandAnswer answer;
  GrantModule::AddPushes(answer, out.sentToPostBox);
  ASSERT_EQ(answer.invoke.size(), 1u);
  EXPECT_EQ(answer.invoke[0].method, GrantModule::kPostBoxPush);
  // A full inventory: the whole pack goes to the mail.
  const auto full = grants_->Grant(player_.objectId, "", 1, 5);
  EXPECT_TRUE(full.sentToPostBox);
  // No card was added, so the context key is missing rather than an empty array. The mailed total
  // grows from 6 to 6 + 5 = 11.
  EXPECT_FALSE(Read(full.recentProvide).HasMember("context"));
  EXPECT_EQ(Mails(), 11);
}

// Card kinds land among the player's cards: a special pack draws like a
// premium one, a material pack with a code holds that material card only,
// and a profile grant makes the picture owned (once, however often granted).
TEST_F(GrantModuleTest, CardAndProfileKindsLandInTheirTables) {
  auto special = Read(grants_->Grant(player_.objectId, "clearReward", 2, 3).recentProvide);
  ASSERT_TRUE(special["context"].IsArray());
  EXPECT_EQ(special["context"].Size(), 3u);
  // The code makes the module add this card three times without a draw. Together with the 3 cards
  // of the special pack the player then owns 6.
  auto material = Read(grants_->Grant(player_.objectId, "signUp", 15, 3, 9001).recentProvide);
  ASSERT_TRUE(material["context"].IsArray());
  ASSERT_EQ(material["context"].Size(), 3u);
  for (const auto& card : material["context"].GetArray()) EXPECT_EQ(card["cardID"].GetInt(), 9001);
  EXPECT_EQ(server_->Cards().Cards(player_.objectId).size(), 6u);
  // The second round meets the row of the first. Both rounds must answer the picture, while the
  // count read below stays 1.
  for (int i = 0; i < 2; ++i) {
    auto profile = Read(grants_->Grant(player_.objectId, "signUp", 27, 1, 1002).recentProvide);
    EXPECT_EQ(profile["context"][0]["profileCode"].GetInt(), 1002);
  }
  sqlite3_stmt* stmt = nullptr;
  // Read straight from the table, because the grant's record looks the same whether or not a row
  // was added.
  sqlite3_prepare_v2(server_->State().db(), "SELECT COUNT(*) FROM profile_owned WHERE object_id = ? AND code = 1002",
                     -1, &stmt, nullptr);
  sqlite3_bind_int64(stmt, 1, player_.objectId);
  sqlite3_step(stmt);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
  sqlite3_finalize(stmt);
}

// The yearly and arena packs are card packs like the others: a gifted yearly
// pack taken from the mail box keeps its cards.
TEST_F(GrantModuleTest, YearlyAndArenaPacksDrawTheirCards) {
  size_t owned = 0;
  // Chosen at the edges of the yearly ranges: 18 and 21 end the first, 39 and 50 the second, 45
  // lies inside it, and 38 is a single kind next to it.
  for (int32_t kind : {18, 21, 38, 39, 45, 50}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(GrantModule::DrawsCards(kind));
    auto record = Read(grants_->Grant(player_.objectId, "takeAttachment", kind, 3).recentProvide);
    EXPECT_EQ(record["item"].GetInt(), kind);
    ASSERT_TRUE(record["context"].IsArray());
    EXPECT_EQ(record["context"].Size(), 3u);
    // The cards pile up over the loop to 6 * 3 = 18, so a new player's room must hold at least
    // that many for no pack to be cut short.
    owned += 3;
    EXPECT_EQ(server_->Cards().Cards(player_.objectId).size(), owned);
  }
  // Kinds outside both ranges, 22 being the first after 21; they must not count as packs.
  for (int32_t kind : {22, 24, 56, 61}) EXPECT_FALSE(GrantModule::DrawsCards(kind)) << kind;
}

}  // namespace
}  // namespace gn::devserver
