// Profile pictures on the stand-in server: bought at the table's price in
// the table's currency (free units first) only while on sale and not owned,
// and put on only when owned or given to everyone; the worn picture shows in
// the player record.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "devserver/command_rows.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";

// The server and its player live as long as one test. Balances are set and read straight from the
// wallet table, while buying, wearing and listing pictures go through HandleGame like a client's
// requests.
class ProfileRows : public ::testing::Test {
 protected:
  ProfileRows() : server_([] {
      DevServerConfig config;
      config.key = kKey;
      config.encryptAnswers = false;
      config.passwordIterations = 1000;
      config.masterFolder = GN_CONTENT_DATA_DIR;
      return config;
    }()) {}
  // The extra text is pasted as raw JSON after the id and token, so a picture code is passed as
  // bare digits.
  rapidjson::Document Post(const std::string& method, const std::string& extra = "") {
    const std::string params =
        "[" + std::to_string(me_.objectId) + ",\"" + me_.accessToken + "\"" + (extra.empty() ? "" : "," + extra) + "]";
    const std::string envelope = R"({"class":"Account","method":")" + method + R"(","params":)" + params + "}";
    rapidjson::Document doc;
    doc.Parse(server_.HandleGame(kIv, *SealBody(kKey, kIv, envelope)).body.c_str());
    return doc;
  }
  // Gives 0 for an answer without a code, which equals none of the codes expected here.
  int Code(const rapidjson::Document& doc) { return doc.IsObject() && doc.HasMember("code") ? doc["code"].GetInt() : 0; }
  int64_t Balance(const std::string& kind) { return Wallet(server_.State().db()).Get(me_.objectId, kind); }
  void SetBalance(const std::string& kind, int64_t v) { Wallet(server_.State().db()).Set(me_.objectId, kind, v); }
  // Each code is followed by a space, so one picture reads "1015 " and none reads as an empty
  // string.
  std::string Owned() {
    rapidjson::Document doc = Post("getBuyProfileImage");
    std::string out;
    for (const auto& code : doc["result"].GetArray()) out += std::to_string(code.GetInt()) + " ";
    return out;
  }

  // This must stay declared before the player, whose initializer already calls the server; members
  // are built in order of declaration.
  DevServer server_;
  PlayerRow me_ = server_.State().CreatePlayer();
};

TEST_F(ProfileRows, ABuyTakesTheTablePriceFreeFirstAndBuysOnce) {
  SetBalance("freeDiamond", 100);
  SetBalance("diamond", 450);
  EXPECT_EQ(Owned(), "");
  // The price is 500: the 100 free diamonds go first, then 400 of the 450 others, which leaves 50.
  ASSERT_EQ(Code(Post("buyProfileImage", "1015")), 1000);
  EXPECT_EQ(Balance("freeDiamond"), 0);
  EXPECT_EQ(Balance("diamond"), 50);
  EXPECT_EQ(Owned(), "1015 ");
  // The same request again: already owned, nothing charged.
  SetBalance("diamond", 600);
  // 600 diamonds would pay the price again, so the refusal comes from ownership and not from a
  // short balance.
  EXPECT_EQ(Code(Post("buyProfileImage", "1015")), -6007);
  EXPECT_EQ(Balance("diamond"), 600);
  EXPECT_EQ(Owned(), "1015 ");
}

TEST_F(ProfileRows, RefusedPurchasesChargeNothing) {
  struct Case {
    const char* name;
    const char* code;
    int64_t diamonds, rhythmPoints;
    int expected;
  } cases[] = {
      {"one diamond short", "1015", 499, 0, -6001},
      {"rhythm points short", "1017", 5000, 1999, -6004},
      {"its window has ended", "1020", 5000, 5000, -6007},
      {"not for sale", "1001", 5000, 5000, -6007},
      {"an event picture", "1018", 5000, 5000, -6007},
      {"no such picture", "999999", 5000, 5000, -6007},
  };
  // Both balances are set anew in each round. The free kinds are left alone, so 499 is one short
  // only because a new player holds no free diamonds.
  for (const Case& c : cases) {
    SetBalance("diamond", c.diamonds);
    SetBalance("rhythmPoint", c.rhythmPoints);
    EXPECT_EQ(Code(Post("buyProfileImage", c.code)), c.expected) << c.name;
    EXPECT_EQ(Balance("diamond"), c.diamonds) << c.name;
    EXPECT_EQ(Balance("rhythmPoint"), c.rhythmPoints) << c.name;
  }
  EXPECT_EQ(Owned(), "");
  // Rhythm points pay the rhythm-point picture.
  SetBalance("rhythmPoint", 2000);
  // 1999 points were refused above and 2000 are spent to the last one, which pins the price from
  // both sides.
  EXPECT_EQ(Code(Post("buyProfileImage", "1017")), 1000);
  EXPECT_EQ(Balance("rhythmPoint"), 0);
}

TEST_F(ProfileRows, OnlyAnOwnedOrFreePictureIsPutOnAndTheRecordShowsIt) {
  // Reads the worn picture from the player record, with -1 standing for null, when nothing has
  // been put on.
  auto worn = [&] {
    rapidjson::Document doc = Post("getUserData");
    const auto& code = doc["result"]["user"]["profileCode"];
    return code.IsNull() ? -1 : code.GetInt();
  };
  EXPECT_EQ(worn(), -1);
  EXPECT_NE(Code(Post("changeProfileImage", "1015")), 1000) << "on sale but not owned";
  EXPECT_NE(Code(Post("changeProfileImage", "1018")), 1000) << "an event picture not won";
  EXPECT_NE(Code(Post("changeProfileImage", "424242")), 1000);
  EXPECT_EQ(worn(), -1);
  // Picture 1001 cannot be bought, as the refusals above show, but it counts as given to everyone
  // and needs no ownership row.
  EXPECT_EQ(Code(Post("changeProfileImage", "1001")), 1000);
  EXPECT_EQ(worn(), 1001);
  SetBalance("diamond", 500);
  ASSERT_EQ(Code(Post("buyProfileImage", "1015")), 1000);
  // The same request was refused at the start of the test; the purchase is what changed. The new
  // picture replaces 1001, since one row per player is kept.
  EXPECT_EQ(Code(Post("changeProfileImage", "1015")), 1000);
  EXPECT_EQ(worn(), 1015);
}

}  // namespace
}  // namespace gn::devserver
