// The stand-in server's store rows, computed from the players' SQLite rows
// and the sample master data: what each buy charges and grants, the
// refusals, the per-player and shared limits, the same buy arriving twice at
// once, gifts reaching the receiver's mail, and the counts the login asks for.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// Drives an in-process server through sealed game requests, then checks both the reply codes and
// the database rows behind them. The fixture starts a server and two players for each test.
// Requests go through one helper that seals, sends and parses, while balances and row counts are
// set and read directly on the server's own database. Item numbers, prices and limits come from
// the sample master data, so a change there shifts the expected numbers here.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";

class StoreRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder; tests
    // within one process reuse the path after TearDown has emptied it.
    root_ = std::filesystem::temp_directory_path() / ("gn_store_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "content" / "master");
    // The temporary stream closes at the end of this statement, so the weights are on disk before
    // the server is built. Each list adds up to 100.
    std::ofstream(root_ / "content" / "master" / "card_pack_rewards.json")
        << R"({"normal":[60,30,9,1,0],"premium":[0,50,35,13,2],"material":[100,0,0,0,0]})";
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    // Post parses the reply body as it comes, so answers must be plain JSON; requests are still
    // sealed.
    config.encryptAnswers = false;
    config.contentFolder = (root_ / "content").string();
    config.masterFolder = GN_CONTENT_DATA_DIR;
    config.cardSeed = 7;
    server_ = std::make_unique<DevServer>(config);
    me_ = server_->State().CreatePlayer();
    other_ = server_->State().CreatePlayer();
    server_->State().SetNickname(me_.objectId, "Mia");
    // Without the tables, Purchases() would give -1 before the first buy, and the "one more row"
    // checks would be off.
    Post("getBuyCount", Me(me_));  // makes the store tables
  }
  void TearDown() override {
    // The server goes before the folder it was configured with is deleted.
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  // The params text is pasted in unescaped, so it must already be a JSON array. The check inside
  // is an EXPECT because an ASSERT can't be used in a function that returns a value.
  rapidjson::Document Post(const std::string& method, const std::string& params) {
    const std::string envelope = R"({"class":"Store","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    return doc;
  }
  int Code(const std::string& method, const std::string& params) { return Post(method, params)["code"].GetInt(); }
  // Extra arguments must bring their own leading comma: ",1,0" gives [id,"token",1,0].
  static std::string Me(const PlayerRow& p, const std::string& more = "") {
    return "[" + std::to_string(p.objectId) + ",\"" + p.accessToken + "\"" + more + "]";
  }
  Wallet Purse() { return Wallet(server_->State().db()); }
  // A statement that fails to prepare stays null and steps to no row, so bad SQL gives -1 and
  // can't pass for a count of 0.
  int64_t Count(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(server_->State().db(), sql.c_str(), -1, &s, nullptr);
    const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
  }
  // Counts the purchases of all players together, so callers compare before and after.
  int64_t Purchases() { return Count("SELECT COUNT(*) FROM store_purchase"); }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow me_, other_;
};

TEST_F(StoreRows, EachBuyChargesItsOwnPriceAndAppliesItsGrant) {
  // The wallet before, then the kinds expected after (everything else unchanged).
  const struct {
    const char* name;
    const char* method;
    std::string more;
    // Free money goes first: at a price of 300, 100 free and 400 paid diamonds become 0 and 200.
    // At 121 points, 100 free and 21 paid are taken, leaving 379.
    std::map<std::string, int64_t> before;
    // Refusals differ by cause: -6001 is too few diamonds, -6031 too few coins, -6006 an unknown
    // item, and -6007 an item that exists but isn't on sale this way or yet.
    int code;
    // These are final balances, not differences, and only the kinds listed are read back; a
    // refused row therefore repeats its starting amounts.
    std::map<std::string, int64_t> after;
  } cases[] = {
      {"diamonds, free first", "buyRecommendItem", ",1,0", {{"freeDiamond", 100}, {"diamond", 400}}, 1000,
       {{"freeDiamond", 0}, {"diamond", 200}, {"themeChanger", 1}}},
      {"rhythm points at 120.5 cost 121", "buyRecommendItem", ",2,0", {{"freeRhythmPoint", 100}, {"rhythmPoint", 400}},
       1000, {{"freeRhythmPoint", 0}, {"rhythmPoint", 379}, {"headphone", 5}}},
      {"the client's stock hint is ignored", "buyRecommendItem", ",1,99", {{"diamond", 299}}, -6001, {{"diamond", 299}}},
      {"unknown item", "buyRecommendItem", ",99,0", {{"diamond", 1000}}, -6006, {{"diamond", 1000}}},
      {"another channel", "buyRecommendItem", ",9,0", {{"diamond", 1000}}, -6007, {{"diamond", 1000}}},
      {"not begun", "buyRecommendItem", ",8,0", {{"rhythmPoint", 1000}}, -6007, {{"rhythmPoint", 1000}}},
      {"rhythm points for diamonds", "buyRhythmPoint", ",1", {{"diamond", 10}}, 1000,
       {{"diamond", 0}, {"rhythmPoint", 1000}}},
      {"headphones for diamonds", "buyHeadphone", ",1", {{"diamond", 25}}, 1000, {{"diamond", 5}, {"headphone", 5}}},
      {"coins short", "buySpecialItem", ",10", {{"vintreCoin", 149}, {"diamond", 50}}, -6031,
       {{"vintreCoin", 149}, {"diamond", 50}}},
      {"coins and diamonds", "buySpecialItem", ",10", {{"vintreCoin", 150}, {"diamond", 50}}, 1000,
       {{"vintreCoin", 0}, {"diamond", 0}}},
      {"a large row is no item", "buySpecialItem", ",5", {}, -6007, {}},
      {"two prices in coins are added up", "buySpecialItem", ",12", {{"vintreCoin", 150}}, -6031, {{"vintreCoin", 150}}},
      {"a missing half costs nothing", "buySpecialItem", ",13", {{"vintreCoin", 5}}, 1000, {{"vintreCoin", 5}}},
      {"headphones, not diamonds", "buySpecialItem", ",14", {{"headphone", 5}, {"diamond", 9}}, 1000,
       {{"headphone", 2}, {"diamond", 9}}},
      {"expansion step 0", "buyInvenExpand", "", {{"diamond", 60}}, 1000, {{"diamond", 10}, {"cardInvenExpandCount", 15}}},
      {"a theme changer for coins", "buySpecialItem", ",1", {{"freeVintreCoin", 100}}, 1000,
       {{"freeVintreCoin", 0}, {"themeChanger", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player for each row keeps balances and per-player limits from carrying over.
    const PlayerRow p = server_->State().CreatePlayer();
    Wallet purse = Purse();
    for (const auto& [kind, amount] : c.before) purse.Set(p.objectId, kind, amount);
    const int64_t rows = Purchases();
    rapidjson::Document answer = Post(c.method, Me(p, c.more));
    ASSERT_EQ(answer["code"].GetInt(), c.code);
    for (const auto& [kind, amount] : c.after) EXPECT_EQ(purse.Get(p.objectId, kind), amount) << kind;
    // A refusal must leave no purchase row behind, and a sale exactly one.
    EXPECT_EQ(Purchases(), rows + (c.code == 1000 ? 1 : 0));
    if (c.code == 1000) {
      ASSERT_TRUE(answer["result"].IsArray());
      EXPECT_STREQ(answer["result"][0]["tag"].GetString(), c.method);
    }
  }
}

TEST_F(StoreRows, CardPacksAreDrawnIntoThePlayersCards) {
  // Exactly the price of one premium pack, so the balance check below expects 0.
  Purse().Set(me_.objectId, "diamond", 30);
  rapidjson::Document answer = Post("buyCardPack", Me(me_, ",2"));  // premium: diamonds
  ASSERT_EQ(answer["code"].GetInt(), 1000);
  EXPECT_EQ(answer["result"][0]["context"].Size(), 1u);
  EXPECT_EQ(Purse().Get(me_.objectId, "diamond"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM card WHERE owner = " + std::to_string(me_.objectId)), 1);
  EXPECT_EQ(Code("buyCardPack", Me(me_, ",1")), -6004);  // normal: rhythm points
}

TEST_F(StoreRows, PerPlayerLimitsAndTheSharedStock) {
  // Row 4 costs 500, so the second try could easily be paid for and its refusal can only come from
  // the limit.
  Purse().Set(me_.objectId, "diamond", 5000);
  EXPECT_EQ(Code("buyRecommendItem", Me(me_, ",4,0")), 1000);  // one per player
  EXPECT_EQ(Code("buyRecommendItem", Me(me_, ",4,0")), -6018);
  EXPECT_EQ(Purse().Get(me_.objectId, "diamond"), 4500);

  // Row 3: five pieces for everyone.
  for (int i = 0; i < 5; ++i) {
    // Five different buyers use up the stock, so no per-player limit can get in the way.
    const PlayerRow p = server_->State().CreatePlayer();
    Purse().Set(p.objectId, "diamond", 200);
    rapidjson::Document answer = Post("buyRecommendItem", Me(p, ",3,0"));
    ASSERT_EQ(answer["code"].GetInt(), 1000);
    const auto& push = answer["invoke"];
    bool pushed = false;
    // The call is looked up by name among whatever else is pushed; the flag makes a missing call
    // fail. The stock left runs from 4 down to 0.
    for (const auto& call : push.GetArray())
      if (std::string(call["method"].GetString()) == "limitedRecommendStore") {
        pushed = true;
        EXPECT_EQ(call["params"][0]["remainCount"].GetInt(), 4 - i);
      }
    EXPECT_TRUE(pushed);
  }
  // This player has never bought row 3 and has the money, so the refusal comes from the shared
  // stock, whatever the hint of 5 says.
  EXPECT_EQ(Code("buyRecommendItem", Me(me_, ",3,5")), -6018);
  EXPECT_EQ(Purse().Get(me_.objectId, "diamond"), 4500);
}

TEST_F(StoreRows, TheSameBuyTwiceAtOnceIsSoldOnce) {
  const struct {
    const char* name;
    std::string more;
    // 300 pays for one item only, so the loser runs out of money; 5000 would pay for both, so
    // there the limit must stop it.
    int64_t diamonds;
    int refused;
  } cases[] = {{"diamonds for one", ",1,0", 300, -6001}, {"a limit of one", ",4,0", 5000, -6018}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayerRow p = server_->State().CreatePlayer();
    Purse().Set(p.objectId, "diamond", c.diamonds);
    const int64_t rows = Purchases();
    // Each thread writes its own slot and both are read after the joins, so no lock is needed.
    int codes[2] = {0, 0};
    std::thread a([&] { codes[0] = Code("buyRecommendItem", Me(p, c.more)); });
    std::thread b([&] { codes[1] = Code("buyRecommendItem", Me(p, c.more)); });
    a.join();
    b.join();
    // Either thread may win. Refusals are negative, so the smaller code is the loser's and the
    // larger the winner's.
    EXPECT_EQ(std::min(codes[0], codes[1]), c.refused);
    EXPECT_EQ(std::max(codes[0], codes[1]), 1000);
    EXPECT_EQ(Purchases(), rows + 1);
  }
}

TEST_F(StoreRows, AGiftIsPaidInDiamondsAndLandsOnceInTheReceiversMail) {
  Purse().Set(me_.objectId, "diamond", 10);
  // Long enough to be cut: "badword " is 8 characters, and with 42 of the 60 letters the stored
  // text stops at 50, the word itself masked by 7 stars.
  const std::string words(60, 'a');
  const std::string gift = ",1," + std::to_string(other_.objectId) + ",\"badword " + words + "\"";
  EXPECT_EQ(Code("buyRhythmPoint", Me(me_, gift)), 1000);
  EXPECT_EQ(Purse().Get(me_.objectId, "diamond"), 0);
  EXPECT_EQ(Purse().Get(me_.objectId, "rhythmPoint"), 0);  // the sender gets nothing
  EXPECT_EQ(Code("buyRhythmPoint", Me(me_, gift)), -6001);
  // Every field is in the condition, so a count of 1 means one mail with the right content, and
  // that the refused second gift sent none.
  const std::string mail = "SELECT COUNT(*) FROM mail WHERE object_id = " + std::to_string(other_.objectId) +
                           " AND subject = 'Locale@9' AND sender = 'Mia' AND provide_item = 5 AND quantity = 1000"
                           " AND description = '******* " + words.substr(0, 42) + "'";
  EXPECT_EQ(Count(mail), 1);
  // Money is back, so the next two refusals are about the receiver: oneself, then an id nobody
  // has. Neither may charge.
  Purse().Set(me_.objectId, "diamond", 100);
  EXPECT_EQ(Code("buyRhythmPoint", Me(me_, ",1," + std::to_string(me_.objectId) + ",\"me\"")), -1000);
  EXPECT_EQ(Code("buyRhythmPoint", Me(me_, ",1,987654,\"nobody\"")), -5002);
  EXPECT_EQ(Purse().Get(me_.objectId, "diamond"), 100);
}

TEST_F(StoreRows, TheCountsComeFromThePurchases) {
  Purse().Set(me_.objectId, "rhythmPoint", 1000);
  Purse().Set(me_.objectId, "diamond", 1000);
  ASSERT_EQ(Code("buyRecommendItem", Me(me_, ",2,0")), 1000);
  ASSERT_EQ(Code("buyRecommendItem", Me(me_, ",2,0")), 1000);
  ASSERT_EQ(Code("buyRecommendItem", Me(me_, ",4,0")), 1000);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Code("buyRecommendItem", Me(me_, ",6,0")), 1000);  // 3 x 40 points

  rapidjson::Document counts = Post("getBuyCount", Me(me_));
  // One entry per item, not per purchase: six buys of rows 2, 4 and 6 give three.
  ASSERT_EQ(counts["result"].Size(), 3u);
  EXPECT_EQ(counts["result"][0]["recommendStoreCode"].GetInt(), 2);
  EXPECT_EQ(counts["result"][0]["buyCnt"].GetInt(), 2);
  EXPECT_EQ(Post("getBuyCount", Me(other_))["result"].Size(), 0u);

  rapidjson::Document membership = Post("getMembership", Me(me_));
  ASSERT_EQ(membership["result"].Size(), 1u);
  // These two fields are text, unlike the numeric counts above.
  EXPECT_STREQ(membership["result"][0]["product"].GetString(), "1");
  EXPECT_STREQ(membership["result"][0]["totalCount"].GetString(), "30");

  rapidjson::Document points = Post("getStoreCardPackPoint", Me(me_, ",true"));
  ASSERT_EQ(points["result"].Size(), 1u);
  EXPECT_EQ(points["result"][0]["point"].GetInt(), 120);
  EXPECT_TRUE(points["result"][0]["isAvailable"].GetBool());
  // The reward takes 100 of the 120 points; the 20 left can't pay for a second one.
  ASSERT_EQ(Code("getPointReward", Me(me_, ",1,null")), 1000);
  EXPECT_EQ(Post("getStoreCardPackPoint", Me(me_, ",false"))["result"][0]["point"].GetInt(), 20);
  EXPECT_EQ(Code("getPointReward", Me(me_, ",1,null")), -1000);

  rapidjson::Document events = Post("getPurchaseEvent", Me(me_));
  ASSERT_EQ(events["result"].Size(), 1u);
  EXPECT_EQ(events["result"][0]["count"].GetInt(), 0);

  // The list travels as a string holding JSON, and the answer is keyed by package number as text.
  // One unknown number, 77, refuses the whole request even though 1 is known.
  rapidjson::Document packages = Post("isAvailablePopupStore", Me(me_, ",\"[1,2]\""));
  ASSERT_EQ(packages["code"].GetInt(), 1000);
  EXPECT_EQ(packages["result"]["1"].GetInt(), 1);
  EXPECT_EQ(packages["result"]["2"].GetInt(), 0);
  EXPECT_EQ(Code("isAvailablePopupStore", Me(me_, ",\"[1,77]\"")), -6006);

  Purse().Set(me_.objectId, "vintreCoin", 1000);
  ASSERT_EQ(Code("buySpecialItem", Me(me_, ",4")), 1000);  // a jump-up ticket
  rapidjson::Document tickets = Post("getConsumableItemCount", Me(me_));
  // The earlier buys add no entry here; only the ticket counts.
  ASSERT_EQ(tickets["result"].Size(), 1u);
  EXPECT_EQ(tickets["result"][0]["category"].GetInt(), 25);
  EXPECT_EQ(tickets["result"][0]["count"].GetInt(), 1);
}

}  // namespace
}  // namespace gn::devserver
