// Sign-up, address and password changes, member login and leaving on the
// stand-in server, spoken to with raw envelopes.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devserver/command_rows.h"
#include "devserver/dev_server.h"
#include "devserver/grant_module.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// The server is configured with this key and the tests seal their requests with it, so the two
// must stay the same.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";

// Each test gets its own server. Requests go through Post and Code, while State() reaches the same
// server's data directly, to set up players and to check what a call left behind.
class Membership : public ::testing::Test {
 protected:
  Membership() : server_(Config()) {}
  static DevServerConfig Config() {
    DevServerConfig config;
    config.passwordIterations = 1000;  // fast tests
    config.key = kKey;
    // Answers come back as plain JSON that Post can parse at once; the requests are still sealed.
    config.encryptAnswers = false;
    return config;
  }
  // params is the finished JSON text of the array and is pasted in as it stands. The envelope is
  // handed straight to HandleGame, so no socket is involved.
  rapidjson::Document Post(const std::string& method, const std::string& params) {
    const std::string envelope = R"({"class":"Account","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_.HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    // A non-fatal check, because a function that returns a value cannot use ASSERT. Callers may
    // therefore receive a document that is no object.
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    return doc;
  }
  int Code(const std::string& method, const std::string& params) {
    rapidjson::Document d = Post(method, params);
    // Reading a member of something that is no object would trip an assertion inside RapidJSON, so
    // such an answer yields 0.
    return d.IsObject() ? d["code"].GetInt() : 0;
  }
  // Adds quotes but escapes nothing. The control character case relies on this: its backslash
  // sequence reaches the server as a JSON escape and is decoded there.
  static std::string Q(const std::string& text) { return "\"" + text + "\""; }
  // Takes the token from the row it is given, so a test must update its row after a login hands
  // out a new token.
  std::string Prefix(const PlayerRow& row) { return std::to_string(row.objectId) + "," + Q(row.accessToken); }
  // [user, token, authObjectId, current, 1, id, new, channel]
  std::string Change(const PlayerRow& row, const std::string& current, const std::string& id,
                     const std::string& fresh) {
    // The fixed 1 is the provider, the sole value ChangeAuthentication accepts; the closing 2 is
    // the channel, which it requires to be an integer but does not use.
    return "[" + Prefix(row) + "," + std::to_string(row.objectId) + "," + Q(current) + ",1," + Q(id) + "," +
           Q(fresh) + ",2]";
  }
  std::string Login(const std::string& id, const std::string& password) {
    // The leading 1 asks for a login by address; the guest login in the first test has 0 in that
    // place.
    return "[1," + Q(id) + "," + Q(password) + R"(,2,"1.0",false])";
  }
  int64_t FreeDiamonds(const PlayerRow& row) { return Wallet(server_.State().db()).Get(row.objectId, "freeDiamond"); }

  DevServer server_;
};

TEST_F(Membership, AGuestSignsUpOnceGetsTheGrantOnceAndLogsInByAddress) {
  // The returned row carries the credential in clear as localPassword, which the first change has
  // to name as the current one.
  PlayerRow guest = server_.State().CreatePlayer();
  rapidjson::Document first = Post("changeAuthentication", Change(guest, guest.localPassword, "mina@example.com", "secret12"));
  ASSERT_EQ(first["code"].GetInt(), kCodeOk);
  ASSERT_TRUE(first["result"].IsArray());
  // One record of kind 9 is what ChangeAuthentication grants from signUpDiamonds when the reward
  // settings list nothing for a sign-up.
  ASSERT_EQ(first["result"].Size(), 1u);
  EXPECT_EQ(first["result"][0]["item"].GetInt(), 9);
  EXPECT_EQ(first["result"][0]["quantity"].GetInt(), 50);
  EXPECT_EQ(FreeDiamonds(guest), 50);

  // The old credential is gone; the address and new password log in; a
  // wrong password and an unknown address get their own codes.
  EXPECT_EQ(Code("login", "[0," + Q(guest.userId) + "," + Q(guest.localPassword) + R"(,2,"1.0",false])"),
            kCodeNotExistAuthInfo);
  rapidjson::Document login = Post("login", Login("mina@example.com", "secret12"));
  ASSERT_EQ(login["code"].GetInt(), kCodeOk);
  EXPECT_EQ(login["result"]["authObjectID"].GetInt64(), guest.objectId);
  // A device confirms the pushed token before it has read its id from the
  // answer, naming the account it held before: none once it forgot it, or
  // another player after a switch of account. The pushed token names its
  // own player; a token of nobody does not, and the other player keeps its own.
  const std::string pushed = login["invoke"][0]["params"][0].GetString();
  // An unknown token gets a different code depending on the id beside it: with 0 no player is
  // named at all, while further down a real player's id gives kCodeAccessTokenUnvalidate.
  EXPECT_EQ(Code("applyAccessToken", R"([0,"not-a-pushed-token"])"), kCodeNotExistUser);
  EXPECT_EQ(Code("applyAccessToken", "[0," + Q(pushed) + "]"), kCodeOk);
  EXPECT_TRUE(server_.State().CheckToken(guest.objectId, pushed));
  const PlayerRow earlier = server_.State().CreatePlayer();
  const std::string earlierId = std::to_string(earlier.objectId);
  rapidjson::Document switched = Post("login", Login("mina@example.com", "secret12"));
  ASSERT_EQ(switched["code"].GetInt(), kCodeOk);
  const std::string next = switched["invoke"][0]["params"][0].GetString();
  EXPECT_EQ(Code("applyAccessToken", "[" + earlierId + R"(,"not-a-pushed-token"])"), kCodeAccessTokenUnvalidate);
  EXPECT_EQ(Code("applyAccessToken", "[" + earlierId + "," + Q(next) + "]"), kCodeOk);
  EXPECT_TRUE(server_.State().CheckToken(guest.objectId, next));
  // Confirming the guest's token under the earlier player's id must neither replace that player's
  // token nor give them the guest's.
  EXPECT_TRUE(server_.State().CheckToken(earlier.objectId, earlier.accessToken));
  EXPECT_FALSE(server_.State().CheckToken(earlier.objectId, next));
  // The row still holds the token from its creation, and Change builds the next request from the
  // row.
  guest.accessToken = next;
  EXPECT_EQ(Code("login", Login("mina@example.com", "secret13")), kCodeAuthProviderFail);
  EXPECT_EQ(Code("login", Login("nobody@example.com", "secret12")), kCodeNotExistAuthInfo);

  // A password change with the same call keeps the address and grants nothing more.
  rapidjson::Document again = Post("changeAuthentication", Change(guest, "secret12", "mina@example.com", "other123"));
  ASSERT_EQ(again["code"].GetInt(), kCodeOk);
  // The account is already a member, so the call does not count as a sign-up and the list of
  // grants stays empty.
  EXPECT_EQ(again["result"].Size(), 0u);
  EXPECT_EQ(FreeDiamonds(guest), 50);
  EXPECT_EQ(Code("login", Login("mina@example.com", "other123")), kCodeOk);

  // Neither password nor the address's credential is kept in any form but its slow hash.
  const std::string hash = server_.State().PasswordHashText(guest.objectId);
  EXPECT_EQ(hash.rfind("pbkdf2-sha256$", 0), 0u);
  sqlite3_stmt* stmt = nullptr;
  // Selecting every column means that a column added to the table later is searched too.
  ASSERT_EQ(sqlite3_prepare_v2(server_.State().db(), "SELECT * FROM player", -1, &stmt, nullptr), SQLITE_OK);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      // SQLite turns numbers into text here and gives null for NULL. The pointer does not outlast
      // the next step, so the text is copied.
      const unsigned char* text = sqlite3_column_text(stmt, i);
      const std::string value = text ? reinterpret_cast<const char*>(text) : "";
      for (const char* secret : {"secret12", "other123"})
        EXPECT_EQ(value.find(secret), std::string::npos) << sqlite3_column_name(stmt, i);
    }
  sqlite3_finalize(stmt);
}

TEST_F(Membership, RefusedChangesKeepTheAccountAsItWas) {
  PlayerRow guest = server_.State().CreatePlayer();
  PlayerRow taken = server_.State().CreatePlayer();
  ASSERT_EQ(Code("changeAuthentication", Change(taken, taken.localPassword, "used@example.com", "secret12")), kCodeOk);
  // 300 + 12 = 312 characters, above the limit of 254 for the whole address.
  const std::string longAddress = std::string(300, 'a') + "@example.com";
  struct Case {
    const char* what;
    std::string current, id, fresh;
    int code;
  } cases[] = {
      {"no @", guest.localPassword, "mina.example.com", "secret12", kCodeInvalidEmailExpression},
      {"300 characters", guest.localPassword, longAddress, "secret12", kCodeInvalidEmailExpression},
      {"markup", guest.localPassword, "<b>@example.com", "secret12", kCodeInvalidEmailExpression},
      {"control character", guest.localPassword, "mi\\u0001na@example.com", "secret12", kCodeInvalidEmailExpression},
      {"address used", guest.localPassword, "used@example.com", "secret12", kCodeAlreadyUsedAuthInfo},
      {"wrong current", "not-it", "mina@example.com", "secret12", kCodeAuthProviderFail},
      {"empty new", guest.localPassword, "mina@example.com", "", kCodeExcept},
  };
  // Each case spoils one argument of an otherwise valid call, so the code points to that check
  // alone. The checks come before the transaction starts, which is why login id and credential
  // must be unchanged afterwards.
  for (const Case& c : cases) {
    EXPECT_EQ(Code("changeAuthentication", Change(guest, c.current, c.id, c.fresh)), c.code) << c.what;
    EXPECT_EQ(server_.State().Find(guest.objectId)->userId, guest.userId) << c.what;
    EXPECT_TRUE(server_.State().CheckCredential(guest.objectId, guest.localPassword)) << c.what;
  }
  EXPECT_EQ(FreeDiamonds(guest), 0);
  // Another account's object id is refused.
  const std::string other = "[" + Prefix(guest) + "," + std::to_string(taken.objectId) + "," + Q(guest.localPassword) +
                            R"(,1,"x@example.com","secret12",2])";
  // The token and first id are the guest's own; only the third argument names the other player,
  // and ChangeAuthentication compares it with the caller's id before looking at the rest.
  EXPECT_EQ(Code("changeAuthentication", other), kCodeExcept);
}

TEST_F(Membership, TheAddressCheck) {
  for (const char* good : {"a@b.cd", "mina.k+tag@mail.example.co", "x_y-z@sub-domain.example.org"})
    EXPECT_TRUE(IsValidEmailAddress(good)) << good;
  for (const char* bad : {"", "@b.cd", "a@", "a@b", "a@b.c", "a@@b.cd", "a b@c.de", ".a@b.cd", "a..b@c.de", "a@-b.cd",
                          "a@b..cd", "a@b.c1", "a\"b@c.de"})
    EXPECT_FALSE(IsValidEmailAddress(bad)) << bad;
}

TEST_F(Membership, LeavingDeletesThePlayerWithEveryRowOfTheirsAfterTheCredential) {
  PlayerRow me = server_.State().CreatePlayer();
  PlayerRow other = server_.State().CreatePlayer();
  ASSERT_EQ(Code("changeAuthentication", Change(me, me.localPassword, "me@example.com", "secret12")), kCodeOk);
  server_.State().PutRecord(me.objectId, {3, 900, 1});
  // Both players get a record, so the test can tell deleting one player's rows from emptying the
  // table.
  server_.State().PutRecord(other.objectId, {3, 800, 1});
  Wallet(server_.State().db()).Add(other.objectId, "freeDiamond", 7);

  // The token from the player's creation is still in use, as signing up does not replace it. The
  // refusal therefore comes from the credential.
  const std::string wrong = "[" + Prefix(me) + R"(,1,"me@example.com","secret13"])";
  EXPECT_EQ(Code("leave", wrong), kCodeAuthProviderFail);
  // Leave verifies the credential before it deletes anything, so a wrong one must leave the player
  // in place.
  ASSERT_TRUE(server_.State().Find(me.objectId));
  EXPECT_EQ(Code("leave", "[" + Prefix(me) + R"(,1,"me@example.com","secret12"])"), kCodeOk);
  EXPECT_FALSE(server_.State().Find(me.objectId));
  EXPECT_TRUE(server_.State().Records(me.objectId).empty());
  // The sign-up above had made a grant to this player; with the rows gone, the wallet reads as
  // zero.
  EXPECT_EQ(FreeDiamonds(me), 0);
  EXPECT_EQ(Code("login", Login("me@example.com", "secret12")), kCodeNotExistAuthInfo);
  // The other player keeps everything.
  EXPECT_EQ(server_.State().Records(other.objectId).size(), 1u);
  EXPECT_EQ(FreeDiamonds(other), 7);
}

// Every column of the schema that names a player belongs to the tables that
// leaving empties, so a new table of player rows cannot be left behind. The
// exceptions name something else (a card, a news entry, a sender's name) or
// keep another player's row.
TEST_F(Membership, EveryTableOfPlayerRowsIsEmptiedByLeaving) {
  // Pairs of table and column whose name looks like a player's but which leaving does not have to
  // empty.
  const std::set<std::pair<std::string, std::string>> notThePlayers = {
      {"card", "object_id"},          {"news", "object_id"},         {"mail", "sender"},
      {"store_purchase", "receiver"}, {"league_gift", "receiver"}};
  std::set<std::pair<std::string, std::string>> owned;
  for (const PlayerState::OwnedTable& t : PlayerState::OwnedTables()) owned.emplace(t.table, t.column);
  sqlite3* db = server_.State().db();
  std::vector<std::string> tables;
  sqlite3_stmt* list = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &list, nullptr), SQLITE_OK);
  while (sqlite3_step(list) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  // Guards against a listing that comes back empty or short, with which the loop below would pass
  // without checking much.
  EXPECT_GT(tables.size(), 10u);
  for (const std::string& table : tables) {
    sqlite3_stmt* info = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &info, nullptr), SQLITE_OK);
    while (sqlite3_step(info) == SQLITE_ROW) {
      const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
      // A player is recognised by these four column names alone. A table that names its player
      // differently is not examined until its column name is added here.
      if (column != "owner" && column != "object_id" && column != "sender" && column != "receiver") continue;
      const auto key = std::make_pair(table, column);
      // A failure names the new column: it belongs in PlayerState::OwnedTables if the row is the
      // player's, or in the exceptions above if it is not.
      EXPECT_TRUE(owned.count(key) || notThePlayers.count(key)) << table << "." << column;
    }
    sqlite3_finalize(info);
  }
}

// With sign-up grants in the reward settings the sign-up makes each of them
// through the grant module, in the settings' order, and answers their records;
// a later address change grants nothing more.
TEST(MembershipRewardSettings, TheSignUpGrantsEveryGrantOfTheSettingsOnce) {
  const auto root = std::filesystem::temp_directory_path() / ("gn_signup_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "server");
  // The stream is a temporary and closes at the end of the statement, so the settings are complete
  // on disk before the server is built.
  std::ofstream(root / "server/reward_settings.json")
      << R"([{"reward":"signUp","item":9,"quantity":300},{"reward":"signUp","item":7,"quantity":1},)"
         R"({"reward":"signUp","item":3,"quantity":10},{"reward":"signUp","item":14,"quantity":2},)"
         R"({"reward":"signUp","item":16,"quantity":1,"code":2},{"reward":"signUp","item":27,"quantity":1,"code":1002}])";
  {
    // The inner block ends the server's life before the folder it was given is removed.
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.encryptAnswers = false;
    config.contentFolder = root.string();
    DevServer server(config);
    const PlayerRow guest = server.State().CreatePlayer();
    // Each call sets "secret12" as the new credential, so the first passes the guest's local
    // password as the current one and the second passes "secret12".
    auto post = [&](const std::string& current, const std::string& id) {
      const std::string envelope =
          R"({"class":"Account","method":"changeAuthentication","params":[)" + std::to_string(guest.objectId) +
          ",\"" + guest.accessToken + "\"," + std::to_string(guest.objectId) + ",\"" + current + "\",1,\"" + id +
          "\",\"secret12\",2]}";
      rapidjson::Document doc;
      doc.Parse(server.HandleGame(kIv, *SealBody(kKey, kIv, envelope)).body.c_str());
      return doc;
    };
    auto doc = post(guest.localPassword, "mina@example.com");
    ASSERT_EQ(doc["code"].GetInt(), kCodeOk);
    // The same order as in the settings file, since ChangeAuthentication grants and records them
    // one after another.
    const int32_t kinds[] = {9, 7, 3, 14, 16, 27};
    // Must hold before the loop, which indexes the answer by position.
    ASSERT_EQ(doc["result"].Size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) {
      EXPECT_STREQ(doc["result"][i]["tag"].GetString(), "signUp");
      EXPECT_EQ(doc["result"][i]["item"].GetInt(), kinds[i]);
    }
    // Positions 4 and 5 are the two grants that carry a code, kinds 16 and 27, and their records
    // must describe what was given.
    EXPECT_EQ(doc["result"][4]["context"][0]["category"].GetInt(), 16);
    EXPECT_EQ(doc["result"][5]["context"][0]["profileCode"].GetInt(), 1002);
    Wallet wallet(server.State().db());
    // The first four grants end as wallet balances, for instance kind 9 with quantity 300 as 300
    // in freeDiamond. The two with a code are looked up where they are held instead.
    const std::pair<const char*, int64_t> balances[] = {
        {"freeDiamond", 300}, {"nicknameChanger", 1}, {"cardInvenExpandCount", 10}, {"themeChanger", 2}};
    for (const auto& [kind, amount] : balances) EXPECT_EQ(wallet.Get(guest.objectId, kind), amount) << kind;
    EXPECT_EQ(GrantModule(server.Cards()).HeldCount(guest.objectId, 16, 2), 1);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(server.State().db(), "SELECT COUNT(*) FROM profile_owned WHERE object_id = ? AND code = 1002", -1,
                       &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, guest.objectId);
    // A COUNT query yields one row even when nothing matches, so the number in it is what shows
    // the grant.
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
    sqlite3_finalize(stmt);
    // The member changes the address: no grant again.
    doc = post("secret12", "mina2@example.com");
    ASSERT_EQ(doc["code"].GetInt(), kCodeOk);
    EXPECT_EQ(doc["result"].Size(), 0u);
    // The balance is read again from the database, so a grant made but left out of the answer
    // would show up here.
    EXPECT_EQ(wallet.Get(guest.objectId, "freeDiamond"), 300);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace gn::devserver
