// The account, platform, game and store rows of the stand-in server, spoken to with
// raw envelopes: what they answer and what they refuse.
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
#include "devserver/sql.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// Its 32 characters go both into the server's config and into SealBody, so the two sides share one
// key.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
// Sixteen characters. The same value seals the request and is handed to HandleGame, which needs it
// to open that request.
const std::string kIv = "QRSTUVWXYZABCDEF";

// Holds one DevServer per test, because googletest builds a new fixture object for each TEST_F.
// Tests reach the server in two ways: Post and Code go through sealed envelopes like a client,
// while server_.State() arranges or inspects the stored rows directly.
class ServerRows : public ::testing::Test {
 protected:
  // Config is static, so it can run here before any member of the fixture has been built.
  ServerRows() : server_(Config()) {}

  static DevServerConfig Config() {
    DevServerConfig config;
    config.passwordIterations = 1000;  // fast tests
    config.key = kKey;
    // Post parses the reply body as JSON directly. With encrypted answers it would have to open
    // the body first.
    config.encryptAnswers = false;
    return config;
  }

  // Posts {"class","method","params"} and answers the parsed reply.
  rapidjson::Document Post(const std::string& clazz, const std::string& method, const std::string& params) {
    // The three strings are pasted in without escaping. params must already be the text of a JSON
    // array, such as [12,"abcd",2].
    const std::string envelope =
        R"({"class":")" + clazz + R"(","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_.HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns a Document.
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    return doc;
  }
  // Answers 0 when the reply is no JSON object, so a broken reply shows up as a code mismatch
  // instead of tripping rapidjson on the member lookup.
  int Code(const std::string& clazz, const std::string& method, const std::string& params) {
    rapidjson::Document d = Post(clazz, method, params);
    return d.IsObject() ? d["code"].GetInt() : 0;
  }
  // Builds the two leading parameters without brackets, for example 12,"abcd", so that a caller
  // can append further values before closing the array.
  static std::string Prefix(const PlayerRow& row, const std::string& token) {
    return std::to_string(row.objectId) + ",\"" + token + "\"";
  }

  DevServer server_;
};

// Walks the token handshake in order: create a guest, log in with its credential, receive a token,
// confirm it, use it. Every later step takes values from an earlier answer, hence the ASSERTs on
// the codes in between.
TEST_F(ServerRows, GuestLogsInByItsCredentialAndConfirmsThePushedToken) {
  rapidjson::Document auth = Post("Account", "createAuthentication", "[]");
  ASSERT_EQ(auth["code"].GetInt(), kCodeOk);
  const int64_t id = auth["result"]["userObjectID"].GetInt64();
  const std::string user = auth["result"]["userID"].GetString();
  const std::string password = auth["result"]["localPassword"].GetString();

  // The user exists and the password alone is wrong, which must give the same kind of refusal as
  // missing credentials.
  EXPECT_EQ(Code("Account", "login", R"([0,")" + user + R"(","wrong",2,"1.0",false])"), kCodeNotExistAuthInfo);
  rapidjson::Document login = Post("Account", "login", R"([0,")" + user + R"(",")" + password + R"(",2,"1.0",false])");
  ASSERT_EQ(login["code"].GetInt(), kCodeOk);
  EXPECT_EQ(login["result"]["user"]["objectID"].GetInt64(), id);
  // The new token does not come in the result. It arrives as the first parameter of a call the
  // server asks the client to make.
  ASSERT_STREQ(login["invoke"][0]["method"].GetString(), "refreshAccessToken");
  const std::string token = login["invoke"][0]["params"][0].GetString();
  EXPECT_EQ(token.size(), 32u);

  // The pushed token is not in force before its confirmation.
  EXPECT_EQ(Code("Game", "getStageStatus", "[" + std::to_string(id) + ",\"" + token + "\"]"),
            kCodeAccessTokenUnvalidate);
  // The pushed token serves as its own proof here: the call carries the very token it is meant to
  // put in force. The next call repeats the request refused above and now succeeds.
  EXPECT_EQ(Code("Account", "applyAccessToken", "[" + std::to_string(id) + ",\"" + token + "\"]"), kCodeOk);
  rapidjson::Document status = Post("Game", "getStageStatus", "[" + std::to_string(id) + ",\"" + token + "\"]");
  ASSERT_EQ(status["code"].GetInt(), kCodeOk);
  EXPECT_TRUE(status["result"]["musicList"].IsArray());
  EXPECT_GT(status["result"]["yearMonth"].GetInt(), 202600);
}

// Searches the stored player row for the three secrets a new player has: the password, the current
// token and a pushed token still waiting for confirmation.
TEST_F(ServerRows, StoresNoCredentialOrTokenInClear) {
  PlayerRow row = server_.State().CreatePlayer();
  const std::string pushed = server_.State().IssueNextAccessToken(row.objectId);
  sqlite3_stmt* stmt = nullptr;
  // SELECT * brings in columns added later without a change to this test.
  ASSERT_EQ(sqlite3_prepare_v2(server_.State().db(), "SELECT * FROM player", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
    // SQLite converts numbers to text here, so columns of other types are searched as well. An SQL
    // NULL gives a null pointer, which must not reach std::string and becomes an empty value.
    const unsigned char* text = sqlite3_column_text(stmt, i);
    const std::string value = text ? reinterpret_cast<const char*>(text) : "";
    // An empty secret would fail too, because find("") answers 0 and not npos. The check therefore
    // also proves that the three secrets were really issued.
    for (const std::string& secret : {row.localPassword, row.accessToken, pushed})
      EXPECT_EQ(value.find(secret), std::string::npos) << sqlite3_column_name(stmt, i);
  }
  sqlite3_finalize(stmt);
  // The clear password is available from CreatePlayer's return value; a row read back later has
  // the field empty.
  EXPECT_FALSE(server_.State().Find(row.objectId)->localPassword.size());
}

// Runs a table of calls against three players: one with a valid token, a second whose token is
// borrowed, and a third whose token has run out. The rows run in order on the same server, so the
// state left by one is seen by the next.
TEST_F(ServerRows, RefusalsGetTheirCodes) {
  PlayerRow me = server_.State().CreatePlayer();
  Wallet(server_.State().db()).Set(me.objectId, "nicknameChanger", 1);  // pays the change below
  PlayerRow other = server_.State().CreatePlayer();
  PlayerRow expired = server_.State().CreatePlayer();
  // The token text stays correct and only its time is over, which is why the row below expects the
  // expired code and not the one for an unknown token.
  server_.State().ExpireAccessToken(expired.objectId);
  const struct {
    // Printed when the row fails, since the loop would otherwise not tell which case it was.
    const char* what;
    std::string clazz, method, params;
    int code;
  } cases[] = {
      {"own token", "Account", "changeLanguage", "[" + Prefix(me, me.accessToken) + ",2]", kCodeOk},
      {"unknown token", "Account", "changeLanguage", "[" + Prefix(me, "f00d") + ",2]", kCodeAccessTokenUnvalidate},
      {"another user's token", "Game", "getStageStatus", "[" + Prefix(me, other.accessToken) + "]",
       kCodeAccessTokenUnvalidate},
      {"expired token", "Account", "refreshAccessToken", "[" + Prefix(expired, expired.accessToken) + "]",
       kCodeAccessTokenExpired},
      {"unknown user", "Account", "getUserData", "[999999,\"" + me.accessToken + "\"]", kCodeNotExistUser},
      {"missing token", "Account", "getUserData", "[" + std::to_string(me.objectId) + "]", kCodeExcept},
      {"extra parameter", "Game", "getStageStatus", "[" + Prefix(me, me.accessToken) + ",1]", kCodeExcept},
      {"text for a number", "Account", "changeLanguage", "[" + Prefix(me, me.accessToken) + ",\"2\"]", kCodeExcept},
      {"language out of range", "Account", "changeLanguage", "[" + Prefix(me, me.accessToken) + ",70000]",
       kCodeExcept},
      {"empty nickname", "Account", "changeNickname", "[" + Prefix(me, me.accessToken) + ",\"\"]", kCodeBadNickname},
      {"nickname", "Account", "changeNickname", "[" + Prefix(me, me.accessToken) + ",\"Mina\"]", kCodeOk},
      {"nothing to confirm", "Account", "applyAccessToken", "[" + Prefix(me, me.accessToken) + "]",
       kCodeAccessTokenUnvalidate},
      {"login of five values", "Account", "login", R"([0,"G","p",2,"1.0"])", kCodeExcept},
      {"asset list without a version", "Platform", "checkAssetBundle", "[]", kCodeExcept},
      {"time with a parameter", "Platform", "getTimestamp", "[1]", kCodeExcept},
      {"give up the challenge", "Game", "giveUpChallenge", "[" + Prefix(me, me.accessToken) + "]", kCodeOk},
      {"give up with another user's token", "Game", "giveUpChallenge", "[" + Prefix(me, other.accessToken) + "]",
       kCodeAccessTokenUnvalidate},
      {"memberships", "Store", "getMembership", "[" + Prefix(me, me.accessToken) + "]", kCodeOk},
      {"another user's memberships", "Store", "getMembership", "[" + Prefix(me, other.accessToken) + "]",
       kCodeAccessTokenUnvalidate},
  };
  for (const auto& c : cases) EXPECT_EQ(Code(c.clazz, c.method, c.params), c.code) << c.what;
  // The accepted change to 2 comes before the refused values "2" and 70000, so finding 2 here also
  // shows that the refused calls wrote nothing.
  EXPECT_EQ(server_.State().Find(me.objectId)->language, 2);
  EXPECT_EQ(server_.State().Find(me.objectId)->nickname, "Mina");
}

// A nickname change takes one changer, else the price in diamonds (free
// ones first); short of both it is refused and the name stays.
TEST_F(ServerRows, ANicknameChangeIsPaidByAChangerElseByDiamonds) {
  // Follows one player through three changes, with the balances traced by number: paid by the
  // changer, refused for one missing diamond, then paid by diamonds.
  PlayerRow me = server_.State().CreatePlayer();
  // Works on the server's own database, so it sees what the commands spend and the commands see
  // what is set here.
  Wallet wallet(server_.State().db());
  const auto change = [&](const std::string& name) {
    return Code("Account", "changeNickname", "[" + Prefix(me, me.accessToken) + ",\"" + name + "\"]");
  };
  wallet.Set(me.objectId, "nicknameChanger", 1);
  // 30 free and 19 paid diamonds make 49, one short of the price, and the changer set above must
  // be used up before they are touched.
  wallet.Set(me.objectId, "freeDiamond", 30);
  wallet.Set(me.objectId, "diamond", 19);
  EXPECT_EQ(change("Hana"), kCodeOk);
  EXPECT_EQ(wallet.Get(me.objectId, "nicknameChanger"), 0);
  EXPECT_EQ(wallet.Get(me.objectId, "freeDiamond"), 30) << "a changer spares the diamonds";
  // The changer is gone by now, so this attempt falls back to the diamonds. The checks after it
  // make sure that a refusal changes neither the name nor the paid balance.
  EXPECT_EQ(change("Dana"), -6001) << "49 diamonds for a price of 50";
  EXPECT_EQ(server_.State().Find(me.objectId)->nickname, "Hana");
  EXPECT_EQ(wallet.Get(me.objectId, "diamond"), 19);
  // Now 30 + 25 = 55 covers the price of 50. The free ones go first, 30 to 0, and the remaining 20
  // come from the paid ones, 25 to 5.
  wallet.Set(me.objectId, "diamond", 25);
  EXPECT_EQ(change("Dana"), kCodeOk);
  EXPECT_EQ(wallet.Get(me.objectId, "freeDiamond"), 0);
  EXPECT_EQ(wallet.Get(me.objectId, "diamond"), 5);
  EXPECT_EQ(server_.State().Find(me.objectId)->nickname, "Dana");
}

TEST_F(ServerRows, PlatformAnswers) {
  rapidjson::Document time = Post("Platform", "getTimestamp", "[]");
  // The result is a bare number of milliseconds. A minute of tolerance covers the time between the
  // server's reading of the clock and this one.
  EXPECT_NEAR(static_cast<double>(time["result"].GetInt64()), static_cast<double>(WallClockMs()), 60000.0);
  rapidjson::Document region = Post("Platform", "getRegion", "[]");
  EXPECT_STREQ(region["result"]["region"].GetString(), "KR");
  EXPECT_FALSE(region["result"]["isStreaming"].GetBool());
  // The server's "streaming" setting turns it on, and only the value "1" does.
  for (const auto& [value, streaming] : {std::pair{"1", true}, std::pair{"yes", false}}) {
    // The table may not exist yet, and on the second pass the key does, so both statements are
    // written to work either way.
    const std::string set = std::string("CREATE TABLE IF NOT EXISTS server_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                                        "INSERT OR REPLACE INTO server_meta (key, value) VALUES ('streaming', '") +
                            value + "')";
    sql::Exec(server_.State().db(), set.c_str());
    region = Post("Platform", "getRegion", "[]");
    EXPECT_EQ(region["result"]["isStreaming"].GetBool(), streaming) << value;
  }
  // Checks the shape of the answer and not its values; the test below compares a full list.
  rapidjson::Document assets = Post("Platform", "checkAssetBundle", "[0]");
  EXPECT_TRUE(assets["result"]["version"].IsInt());
  EXPECT_TRUE(assets["result"]["context"].IsObject());
}

// Stands outside the fixture because contentFolder has to be in the config before the server is
// built.
TEST(ServerAssetList, IsTheContentsAssetList) {
  // The random suffix keeps runs at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("devserver_assets_" + RandomHex(4));
  std::filesystem::create_directories(folder);
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // server starts.
  std::ofstream(folder / "assets.json") << R"({"version":7,"context":{"MusicData":{"file":"1","version":3}}})";
  DevServerConfig config;
  config.passwordIterations = 1000;  // fast tests
  config.key = kKey;
  config.encryptAnswers = false;
  config.contentFolder = folder.string();
  DevServer server(config);
  const std::string envelope = R"({"class":"Platform","method":"checkAssetBundle","params":[0]})";
  DevServer::Reply reply = server.HandleGame(kIv, *SealBody(kKey, kIv, envelope));
  // Compares the whole text, so the list must come through with its members and their order
  // unchanged, wrapped in the code and result.
  EXPECT_EQ(reply.body, R"({"code":1000,"result":{"version":7,"context":{"MusicData":{"file":"1","version":3}}}})");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace gn::devserver

namespace gn::devserver {
namespace {

// Adds guests made through the wire, whose clear credential is known to the test and can be put
// into later calls.
class AccountCreation : public ServerRows {
 protected:
  struct Guest {
    int64_t id;
    std::string user, password;
  };
  Guest NewGuest() {
    rapidjson::Document auth = Post("Account", "createAuthentication", "[]");
    // The strings are copied into the Guest here, as the pointers from GetString end with the
    // document.
    return {auth["result"]["userObjectID"].GetInt64(), auth["result"]["userID"].GetString(),
            auth["result"]["localPassword"].GetString()};
  }
  // The nickname goes in unescaped, so a quote or a backslash in it would break the JSON.
  std::string CreateParams(const Guest& g, const std::string& nickname) {
    return R"([0,")" + g.user + R"(",")" + g.password + R"(",")" + nickname + R"(",1,2])";
  }
};

TEST_F(AccountCreation, ANewGuestStartsFromTheMasterDataAndIsNamedOnce) {
  const Guest g = NewGuest();
  const PlayerRow row = *server_.State().Find(g.id);
  EXPECT_EQ(row.tutorialStep, -1);
  EXPECT_EQ(row.freeHeadphone, 5);
  EXPECT_EQ(row.maxCardInvenCount, 200);
  EXPECT_NEAR(static_cast<double>(row.lastHeadphoneCharge), static_cast<double>(server_.State().Now()), 60000.0);

  // The "taken" row needs a guest who has no name yet; g would be refused earlier for having its
  // account already.
  const Guest other = NewGuest();
  // The order matters. The refused rows must leave g unnamed or "twelve characters" could not
  // succeed, and the last two rows rely on the name it sets. Twelve characters pass and thirteen
  // do not, which pins the upper limit.
  const struct {
    const char* what;
    std::string params;
    int code;
  } cases[] = {
      {"one character", CreateParams(g, "M"), kCodeBadNickname},
      {"thirteen characters", CreateParams(g, "ABCDEFGHIJKLM"), kCodeBadNickname},
      {"a space", CreateParams(g, "Mi na"), kCodeBadNickname},
      {"an ideographic space", CreateParams(g, "Mi\u3000na"), kCodeBadNickname},
      {"wrong credential", R"([0,")" + g.user + R"(","nope","Mina",1,2])", kCodeNotExistAuthInfo},
      {"twelve characters", CreateParams(g, "ABCDEFGHIJKL"), kCodeOk},
      {"made already", CreateParams(g, "Other"), -5007},
      {"taken", CreateParams(other, "ABCDEFGHIJKL"), -5000},
  };
  for (const auto& c : cases) EXPECT_EQ(Code("Account", "createAccount", c.params), c.code) << c.what;
  // The refused "Other" must not have replaced the first name.
  EXPECT_EQ(server_.State().Find(g.id)->nickname, "ABCDEFGHIJKL");
}

// The master data's settings 6 (free play energy) and 4 (card room) make a
// new guest's starting values; a setting it does not have keeps the default.
TEST(NewGuestFromMasterData, TheSettingsOfTheMasterDataMakeTheStartingValues) {
  const auto folder = std::filesystem::temp_directory_path() / ("gn_master_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  DevServerConfig config;
  config.passwordIterations = 1000;  // fast tests
  config.key = kKey;
  config.encryptAnswers = false;
  config.masterFolder = folder.string();
  // Builds a new server on each call, so the master data file is read as it stands at that moment.
  // The row is returned by value, since the server ends with the lambda.
  const auto newGuest = [&config] {
    DevServer server(config);
    const std::string envelope = R"({"class":"Account","method":"createAuthentication","params":[]})";
    rapidjson::Document doc;
    doc.Parse(server.HandleGame(kIv, *SealBody(kKey, kIv, envelope)).body.c_str());
    return *server.State().Find(doc["result"]["userObjectID"].GetInt64());
  };
  // Setting 5 is a decoy: its 300 must show up in neither of the values checked below.
  std::ofstream(folder / "GameConfigData.json")
      << R"([{"code":6,"integerValue":7},{"code":4,"integerValue":150},{"code":5,"integerValue":300}])";
  PlayerRow row = newGuest();
  EXPECT_EQ(row.freeHeadphone, 7);
  EXPECT_EQ(row.maxCardInvenCount, 150);
  // The stream replaces the old content. The order is now reversed, so a lookup by position would
  // fail, and a null value has to count as a missing setting: 5 remains from the defaults.
  std::ofstream(folder / "GameConfigData.json") << R"([{"code":4,"integerValue":180},{"code":6,"integerValue":null}])";
  row = newGuest();
  EXPECT_EQ(row.freeHeadphone, 5);
  EXPECT_EQ(row.maxCardInvenCount, 180);
  std::filesystem::remove_all(folder);
}

TEST_F(AccountCreation, ThePlayerRecordCarriesThePlayEnergyRegeneratedSinceTheLastCharge) {
  const Guest g = NewGuest();
  const int64_t now = server_.State().Now();
  // Fixes the server's clock, since the expected times below are compared to the exact
  // millisecond.
  server_.Clock().Set(now);
  // One unit returns every 300000 ms, up to 5. From 2 units and 650000 ms, two whole steps give 4
  // and the 50000 ms left over stay on the charge time. From 3 units the same span reaches the
  // cap, so the charge time becomes now. At 299999 ms nothing is due yet, and a player who is
  // already full keeps the old charge time.
  struct Case {
    int32_t free;
    int64_t elapsed;
    int32_t freeAfter;
    int64_t lastAfter;  // relative to now
  } const cases[] = {
      {2, 2 * 300000 + 50000, 4, -50000},
      {3, 2 * 300000 + 50000, 5, 0},
      {1, 299999, 1, -299999},
      {5, 10 * 300000, 5, -10 * 300000},
  };
  for (const Case& c : cases) {
    // Sets both values anew for every case, so no case depends on the result of the one before.
    server_.State().SetHeadphones(g.id, c.free, now - c.elapsed);
    rapidjson::Document login =
        Post("Account", "login", R"([0,")" + g.user + R"(",")" + g.password + R"(",2,"1.0",false])");
    ASSERT_EQ(login["code"].GetInt(), kCodeOk);
    EXPECT_EQ(login["result"]["user"]["freeHeadphone"].GetInt(), c.freeAfter) << c.free;
    EXPECT_EQ(login["result"]["user"]["lastHeadphoneCharge"].GetInt64() - now, c.lastAfter) << c.free;
    // Reads the row again to make sure that the login wrote the regenerated values back and did
    // not just compute them for its answer.
    const PlayerRow row = *server_.State().Find(g.id);
    EXPECT_EQ(row.freeHeadphone, c.freeAfter) << "kept in the store";
    EXPECT_EQ(row.lastHeadphoneCharge - now, c.lastAfter);
  }
}

// The sample master data's input ranges and word filter hold on the server too.
TEST(NicknameRulesOfTheMasterData, RangesAndTheWordFilterHold) {
  DevServerConfig config;
  config.passwordIterations = 1000;
  config.key = kKey;
  config.encryptAnswers = false;
  // The macro comes from the build and holds the path of the sample data.
  config.masterFolder = GN_CONTENT_DATA_DIR;
  DevServer server(config);
  const auto post = [&server](const std::string& method, const std::string& params) {
    const std::string envelope = R"({"class":"Account","method":")" + method + R"(","params":)" + params + "}";
    rapidjson::Document doc;
    doc.Parse(server.HandleGame(kIv, *SealBody(kKey, kIv, envelope)).body.c_str());
    return doc;
  };
  const struct {
    const char* nickname;
    int code;
  } cases[] = {
      {"Mina99", kCodeOk},   {"미나", kCodeOk},          {"みな", kCodeOk},
      {"Mi_na", kCodeBadNickname},  // "_" lies in no range
      {"xBadWordx", kCodeBadNickname},
      {"Mina\U0001F600", kCodeBadNickname},  // a pair outside the ranges
  };
  // Every name gets a guest of its own, because a guest who has been named once is refused for
  // that reason and not for the name.
  for (const auto& c : cases) {
    rapidjson::Document auth = post("createAuthentication", "[]");
    const std::string params = R"([0,")" + std::string(auth["result"]["userID"].GetString()) + R"(",")" +
                               auth["result"]["localPassword"].GetString() + R"(",")" + c.nickname + R"(",1,2])";
    EXPECT_EQ(post("createAccount", params)["code"].GetInt(), c.code) << c.nickname;
  }
}

TEST_F(AccountCreation, TheGuestCredentialIsASlowHashAndOldRowsAreRewritten) {
  const Guest g = NewGuest();
  // Reads the stored text of the credential, which begins with the method and the iteration count;
  // 1000 is the count from Config.
  const std::string stored = server_.State().PasswordHashText(g.id);
  // rfind with position 0 tests for a prefix: it can match at the very start or not at all.
  EXPECT_EQ(stored.rfind("pbkdf2-sha256$1000$", 0), 0u) << stored;
  EXPECT_EQ(stored.find(g.password), std::string::npos);
  const Guest second = NewGuest();
  // The common beginning, pbkdf2-sha256$1000$, is 19 characters long, so comparing 40 reaches 21
  // characters into the part that must differ.
  EXPECT_NE(stored.substr(0, 40), server_.State().PasswordHashText(second.id).substr(0, 40)) << "fresh salts";

  // Puts the row back into the older form, which has no '$' in it. That character is how the
  // checks below tell the two forms apart.
  server_.State().SetLegacyPasswordHash(g.id, g.password);
  EXPECT_EQ(server_.State().PasswordHashText(g.id).find('$'), std::string::npos);
  EXPECT_FALSE(server_.State().FindByCredential(g.user, "wrong"));
  EXPECT_EQ(server_.State().PasswordHashText(g.id).find('$'), std::string::npos) << "a wrong one rewrites nothing";
  // A correct password is the one moment at which the server has the clear text and can write the
  // new form, so the lookup itself changes the row.
  EXPECT_TRUE(server_.State().FindByCredential(g.user, g.password));
  EXPECT_EQ(server_.State().PasswordHashText(g.id).rfind("pbkdf2-sha256$", 0), 0u);
  // The second lookup goes through the rewritten hash and proves that it still accepts the same
  // password.
  EXPECT_TRUE(server_.State().FindByCredential(g.user, g.password));
}

}  // namespace
}  // namespace gn::devserver
