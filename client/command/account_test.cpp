/*
 * Checks the account commands from both ends: the parameters each one posts, and what its callback
 * and the client's stored user become for a given answer. The tests queue canned answers with
 * Serve or let the server's own rows reply, then run the client until the callback has fired or
 * nothing is left to do. The fixture logs in as user 77 with token "tok-1", which is the prefix
 * seen in the expected parameters. Client state is shared, so several tests also check that a
 * failed answer leaves the user id as it was.
 */
#include "client/command/account.h"

#include "client/command/command_test_support.h"
#include "client/response_code.h"
#include "engine/device/preferences.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

using test::CommandTest;

// Each entry pairs a command's name with a call and the exact JSON parameters expected from it.
// Many calls pass no callback at all, so the commands must accept an empty one. The values are
// picked to show widths: profile code 70000 does not fit in 16 bits and must go out unchanged.
TEST_F(CommandTest, AccountCommandsSendWhatTheirRowsFix) {
  auto none = [](const Client::Handle&) {};
  Account::LoginCallback login = [](const Client::Handle&, const std::optional<Player>&, DateTime,
                                    std::optional<int64_t>) {};
  WalkTable(
      Account::Table(),
      {
          {"createAuthentication", [] { return Account::createAuthentication(nullptr); }, "[]"},
          // The ignore-asset flag stays false although the caller passes true.
          {"createAccount",
           [&] {
             // The language code goes out as a signed 16-bit number: 40000 is above 32767, so it
             // wraps to 40000 - 65536 = -25536. The provider MEMBERSHIP is sent as 1 and ANDROID
             // as 2.
             return Account::createAccount(none, AuthProvider::MEMBERSHIP, "u-1", "secret-p", "nick", 40000,
                                           Channel::ANDROID, true);
           },
           R"([1,"u-1","secret-p","nick",-25536,2])"},
          {"login",
           [&] {
             // The channel is sent before the version, although the caller passes them the other
             // way round. The last parameter is the caller's isIgnoreAssetUpdate, which login does
             // pass on, unlike createAccount.
             return Account::login(login, AuthProvider::GUEST, "u-1", "secret-p", "1.2.3", Channel::ANDROID, true,
                                   true, true);
           },
           R"([0,"u-1","secret-p",2,"1.2.3",true])", true, true},
          {"login",
           [&] {
             // The same command with its three flags off and the other channel, IOS, which is sent
             // as 1. Running both settings shows that the flags follow the caller and are not
             // fixed by the row.
             return Account::login(login, AuthProvider::GUEST, "u-1", "secret-p", "1.2.3", Channel::IOS, false,
                                   false, false);
           },
           R"([0,"u-1","secret-p",1,"1.2.3",false])", false, false},
          {"leave", [&] { return Account::leave(none, AuthProvider::MEMBERSHIP, "u-1", "secret-cur"); },
           R"([77,"tok-1",1,"u-1","secret-cur"])"},
          {"refreshAccessToken", [&] { return Account::refreshAccessToken(none); }, R"([77,"tok-1"])"},
          {"changeAuthentication",
           [] {
             // The object id 9000000000 is larger than a 32-bit integer can hold, so it would come
             // out changed if it were narrowed anywhere on the way.
             return Account::changeAuthentication(nullptr, 9000000000, "secret-cur", AuthProvider::MEMBERSHIP, "u-2",
                                                  "secret-new", Channel::IOS);
           },
           R"([77,"tok-1",9000000000,"secret-cur",1,"u-2","secret-new",1])"},
          {"changeLanguage", [&] { return Account::changeLanguage(none, 2); }, R"([77,"tok-1",2])"},
          {"changeProfileImage", [&] { return Account::changeProfileImage(none, 70000); }, R"([77,"tok-1",70000])"},
          {"buyProfileImage", [&] { return Account::buyProfileImage(none, 5); }, R"([77,"tok-1",5])"},
          {"getBuyProfileImage", [] { return Account::getBuyProfileImage(nullptr); }, R"([77,"tok-1"])"},
          {"getUserData",
           [] { return Account::getUserData(std::function<void(const Client::Handle&, const std::optional<Player>&)>()); },
           R"([77,"tok-1"])"},
          {"getUserData(search)", [&] { return Account::getUserData(none, 88); }, R"([77,"tok-1",88])"},
          {"isValidNickname", [&] { return Account::isValidNickname(none, "n"); }, R"([77,"tok-1","n"])"},
          {"changeNickname", [&] { return Account::changeNickname(none, "n2"); }, R"([77,"tok-1","n2"])"},
          {"getUserDataWithNickname", [] { return Account::getUserDataWithNickname(nullptr, "n3"); },
           R"([77,"tok-1","n3"])"},
          {"checkSNS", [] { return Account::checkSNS(nullptr, "secret-id", 1); }, R"([1,"secret-id"])"},
          {"checkAppleID", [] { return Account::checkAppleID(nullptr, "secret-code"); }, R"(["secret-code"])"},
          {"createSNSAccount",
           [&] {
             // The social channel and id token go in front of the nickname, and the device type
             // comes last. The true passed for isIgnoreAssetUpdate does not show up among the
             // parameters.
             return Account::createSNSAccount(none, AuthProvider::GUEST, "u-1", "secret-p", 2, "secret-id", "nick", 1,
                                              Channel::ANDROID, true);
           },
           R"([0,"u-1","secret-p",2,"secret-id","nick",1,2])"},
          {"connectSNS", [&] { return Account::connectSNS(none, "secret-id", 0); }, R"([77,"tok-1",0,"secret-id"])"},
          {"disconnectSNSBegin", [] { return Account::disconnectSNSBegin(nullptr); }, R"([77,"tok-1"])"},
          {"disconnectSNSConfirm", [&] { return Account::disconnectSNSConfirm(none); }, R"([77,"tok-1"])"},
          {"loginSNS", [&] { return Account::loginSNS(login, "secret-id", "1.0", Channel::ANDROID, 0); },
           R"([0,"secret-id",2,"1.0"])"},
          // These two send the user id without the token, as the server expects.
          {"changeADID", [&] { return Account::changeADID(none, "ad-1", 3); }, R"([77,"ad-1",3])"},
          {"getPaidDiamonds", [] { return Account::getPaidDiamonds(nullptr); }, "[77]"},
          {"ApplyAccessToken",
           [] {
             // Both the next token and the refresh flag are set to make a confirmation pending.
             // The request still carries "tok-1", the token current at that moment, and not the
             // "tok-2" it confirms.
             Client::SetAccessTokenNext("tok-2");
             Client::SetIsRefreshAccessToken(true);
             Account::ApplyAccessToken(nullptr);
             // ApplyAccessToken returns nothing, so an empty handle satisfies the entry's return
             // type.
             return Client::Handle();
           },
           R"([77,"tok-1"])"},
      });
}

TEST_F(CommandTest, RenewingLoginIsServedBeforeEveryWaitingRequest) {
  // Gives the filler requests a handler with an empty answer, so they complete like ordinary
  // commands and the queue can drain.
  server_.Commands().Add("Test", "waiting", [](const devserver::CommandCall&) { return devserver::CommandAnswer{}; });
  for (bool renewing : {true, false}) {
    SCOPED_TRACE(renewing);
    // posted_ keeps growing over both rounds, so positions are counted from its size at the start
    // of the round.
    const size_t before = posted_.size();
    // Nothing is sent while the client is paused. All four requests are therefore waiting
    // together, and their order depends on the queue and not on timing.
    client().pause(true);
    for (int i = 0; i < 3; ++i) client().request(nullptr, false, "Test", "waiting", MakeParams());
    Account::login(nullptr, AuthProvider::GUEST, "u", "p", "1.0", Channel::ANDROID, false, renewing, false);
    client().pause(false);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(posted_.size(), before + 4);
    // A renewing login must be the first of the four, a plain one the last. In the first round
    // before is 0 and the login is read at 0; in the second before is 4 and it is read at 4 + 3 =
    // 7.
    EXPECT_EQ(Read(renewing ? before : before + 3).method, "login");
  }
}

TEST_F(CommandTest, PrefixBeforeTheFirstLogin) {
  // The user id is kept under this preference key, as the login test below shows. With the key
  // deleted and the token empty, the prefix falls back to id 0 and a null token.
  engine::Preferences::DeleteKey("zindcvv7u4n5");
  Client::SetAccessToken("");
  Account::refreshAccessToken(nullptr);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Last().params, "[0,null]");
}

TEST_F(CommandTest, ApplyAccessTokenWithNothingPendingCallsBackAtOnce) {
  int calls = 0;
  // Starts as a real handle, so the nullptr check below can pass only if the callback was given an
  // empty one.
  Client::Handle got = std::make_shared<Client::NetworkHandler>(Client::NetworkHandler::Request{});
  Account::ApplyAccessToken([&](const Client::Handle& h) {
    ++calls;
    got = h;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  EXPECT_TRUE(posted_.empty());
}

// The answer names the user twice, once at the top level and once inside "user". The outer
// nickname and specialUserCode must win ("Outer" over "Inner", 3 over 0), while the diamond count
// of 12 exists only inside "user" and must survive the merge.
TEST_F(CommandTest, LoginAnswerTakesTheOuterNameAndKeepsTheUser) {
  Serve("Account", "login", 1000,
        R"({"specialUserCode":3,"nickname":"Outer","authObjectID":9000000001,"createdAt":1,
            "user":{"objectID":501,"nickname":"Inner","specialUserCode":0,"diamond":12}})");
  int calls = 0;
  std::optional<Player> player;
  DateTime created;
  std::optional<int64_t> auth;
  Client::Handle h = Account::login(
      [&](const Client::Handle&, const std::optional<Player>& p, DateTime c, std::optional<int64_t> a) {
        ++calls;
        player = p;
        created = c;
        auth = a;
      },
      AuthProvider::GUEST, "u", "p", "1.0", Channel::ANDROID, false, false, false);
  EXPECT_EQ(calls, 0) << "a command never calls back before it returns";
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  ASSERT_TRUE(player);
  EXPECT_EQ(player->nickname, "Outer");
  EXPECT_EQ(player->specialUserCode, 3);
  EXPECT_EQ(player->diamond, 12);
  // createdAt counts milliseconds from the Unix base time, so 1 gives the base plus one
  // millisecond.
  EXPECT_EQ(created, TimeExtension::UnixBaseTime.AddMilliseconds(1));
  EXPECT_EQ(auth, 9000000001);
  EXPECT_EQ(Client::userObjectID(), 501);
  // The id is also written to the preferences as text, besides being set in the client.
  EXPECT_EQ(engine::Preferences::GetString("zindcvv7u4n5"), "501");
}

// Zero and negative times both count as unknown, so neither may be converted into a date.
TEST_F(CommandTest, LoginAnswerWithoutACreationTimeGivesTheMinimumDate) {
  for (const char* createdAt : {"0", "-5"}) {
    SCOPED_TRACE(createdAt);
    Serve("Account", "loginSNS", 1000,
          std::string(R"({"nickname":"N","authObjectID":4,"createdAt":)") + createdAt + R"(,"user":{"objectID":77}})");
    bool called = false;
    // Preset to the date a plain conversion of 0 would give, so treating 0 as a real time would
    // fail the check.
    DateTime created = TimeExtension::UnixBaseTime;
    Account::loginSNS(
        [&](const Client::Handle&, const std::optional<Player>&, DateTime c, std::optional<int64_t>) {
          called = true;
          created = c;
        },
        "id", "1.0", Channel::ANDROID, 0);
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(created, DateTime::MinValue);
  }
}

// A refusal keeps the server's own code. An answer with the success code 1000 whose result cannot
// be read (an array, null, or an object id that is text) is turned into EXCEPT. In each case the
// callback still runs, with neither a player nor an authentication id.
TEST_F(CommandTest, FailedOrMalformedLoginGivesEmptyResultsAndKeepsTheUser) {
  RouteFailuresToCallers();
  // (server code, result) -> the code the caller sees.
  const struct {
    int32_t code;
    const char* result;
    int32_t seen;
  } cases[] = {
      {ResponseCode::NOT_EXIST_AUTH_INFO, "null", ResponseCode::NOT_EXIST_AUTH_INFO},
      {1000, "[1,2]", ResponseCode::EXCEPT},
      {1000, "null", ResponseCode::EXCEPT},
      {1000, R"({"user":{"objectID":"x"}})", ResponseCode::EXCEPT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Serve("Account", "login", c.code, c.result);
    bool called = false;
    // The player and the authentication id start filled, so finding them empty shows that the
    // callback cleared them and not that they were never touched.
    std::optional<Player> player = Player{};
    std::optional<int64_t> auth = 1;
    int32_t seen = 0;
    Account::login(
        [&](const Client::Handle& h, const std::optional<Player>& p, DateTime, std::optional<int64_t> a) {
          called = true;
          player = p;
          auth = a;
          seen = h->code();
        },
        AuthProvider::GUEST, "u", "p", "1.0", Channel::ANDROID, false, false, false);
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_FALSE(player);
    EXPECT_FALSE(auth);
    EXPECT_EQ(seen, c.seen);
    // The user id must not change before the whole answer has been read, or a half-read login
    // would leave the client under a wrong user.
    EXPECT_EQ(Client::userObjectID(), test::kUser);
  }
}

// The nickname beside "user" replaces the one inside it, and the object id of the answer becomes
// the client's user id.
TEST_F(CommandTest, OwnPlayerAnswerReadsUserAndNickname) {
  Serve("Account", "getUserData", 1000, R"({"user":{"objectID":502,"nickname":"old"},"nickname":"new"})");
  std::optional<Player> player;
  bool called = false;
  Account::getUserData([&](const Client::Handle&, const std::optional<Player>& p) {
    called = true;
    player = p;
  });
  ASSERT_TRUE(RunUntil([&] { return called; }));
  ASSERT_TRUE(player);
  EXPECT_EQ(player->nickname, "new");
  EXPECT_EQ(Client::userObjectID(), 502);

  // Without "nickname" the answer is malformed: no player, a failure code, no change.
  Serve("Account", "getUserData", 1000, R"({"user":{"objectID":503}})");
  // The flag must be cleared before the second call, or RunUntil would return at once with the
  // first answer. The player is left filled on purpose: it has to be emptied by the callback.
  called = false;
  int32_t code = 0;
  Account::getUserData([&](const Client::Handle& h, const std::optional<Player>& p) {
    called = true;
    player = p;
    code = h->code();
  });
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_FALSE(player);
  EXPECT_EQ(code, ResponseCode::EXCEPT);
  // The malformed answer named user 503, yet the id from the first answer stays.
  EXPECT_EQ(Client::userObjectID(), 502);
}

// The three calls treat a failure differently. With code -3107 and a filled result, checkSNS and
// checkAppleID still hand over the members they find, while getPaidDiamonds gives 0 instead of 40.
// A null result gives false, empty strings and 0 under either code.
TEST_F(CommandTest, MemberAnswersOfTheSignInChecks) {
  RouteFailuresToCallers();
  // (code, result) -> isSigned; userId, password; paidDiamond.
  const struct {
    int32_t code;
    const char* result;
    bool isSigned;
    const char* userId;
    const char* password;
    int32_t paid;
  } cases[] = {
      {1000, R"({"isSigned":true,"userId":"U","password":"P","paidDiamond":40})", true, "U", "P", 40},
      {1000, "null", false, "", "", 0},
      {-3107, R"({"isSigned":true,"userId":"U","password":"P","paidDiamond":40})", true, "U", "P", 0},
      {-3107, "null", false, "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + c.result);
    Serve("Account", "checkSNS", c.code, c.result);
    Serve("Account", "checkAppleID", c.code, c.result);
    Serve("Account", "getPaidDiamonds", c.code, c.result);
    int calls = 0;
    // The start values here and below differ from what the case expects, so a callback that never
    // wrote its result would be noticed.
    bool isSigned = !c.isSigned;
    std::string userId = "?", password = "?";
    int32_t paid = -1;
    Account::checkSNS(
        [&](const Client::Handle&, bool s) {
          ++calls;
          isSigned = s;
        },
        "id", 0);
    Account::checkAppleID(
        [&](const Client::Handle&, const std::string& u, const std::string& p) {
          ++calls;
          userId = u;
          password = p;
        },
        "code");
    Account::getPaidDiamonds([&](const Client::Handle&, int32_t d) {
      ++calls;
      paid = d;
    });
    // The three commands are issued together and share one counter, so the comparisons wait until
    // the last of them has answered.
    ASSERT_TRUE(RunUntil([&] { return calls == 3; }));
    EXPECT_EQ(isSigned, c.isSigned);
    EXPECT_EQ(userId, c.userId);
    EXPECT_EQ(password, c.password);
    EXPECT_EQ(paid, c.paid);
  }
}

}  // namespace
}  // namespace gn
