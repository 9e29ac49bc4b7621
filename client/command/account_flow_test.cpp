// The account commands against the stand-in server's own rows: a guest is
// created, logs in, has its token renewed and reads its stage status; each
// refusal of the server reaches the caller as its code.
#include "client/command/account.h"
#include "client/command/command_test_support.h"
#include "client/command/game.h"
#include "client/response_code.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"

namespace gn {
namespace {

// Commands answer later through a callback, so each helper issues one, lets RunUntil run until a
// flag captured by reference is set, and then hands back a plain value. The helpers use EXPECT
// because the ASSERT macros cannot be used in a function that returns a value.
class AccountFlowTest : public test::CommandTest {
 protected:
  // Creates a guest and logs it in; answers its object id.
  int64_t LogInAsNewGuest() {
    std::optional<Authentication> auth;
    // Kept apart from auth, since a failed creation also answers with no value; the flag alone
    // tells that the answer has come.
    bool created = false;
    Account::createAuthentication([&](const Client::Handle&, const std::optional<Authentication>& a) {
      created = true;
      auth = a;
    });
    EXPECT_TRUE(RunUntil([&] { return created; }));
    // Zero stands for failure, which the tests catch with ASSERT_GT(id, 0) before they use the id.
    if (!auth) return 0;
    // The login control keeps the guest's ids before its first login.
    Client::SetUserObjectID(auth->userObjectID);
    // Clears the current token, so the non-empty one the test reads afterwards must have been set
    // in the course of the login.
    Client::SetAccessToken("");
    bool loggedIn = false;
    std::optional<Player> player;
    Account::login(
        [&](const Client::Handle&, const std::optional<Player>& p, DateTime, std::optional<int64_t>) {
          loggedIn = true;
          player = p;
        },
        AuthProvider::GUEST, auth->userID, auth->localPassword, "1.0", Channel::ANDROID, false, false, false);
    EXPECT_TRUE(RunUntil([&] { return loggedIn; }));
    EXPECT_TRUE(player);
    return auth->userObjectID;
  }

  int32_t StageStatusCode() {
    bool called = false;
    int32_t code = 0;
    Game::getStageStatus([&](const Client::Handle& h, const std::optional<Challenge>&, int32_t) {
      called = true;
      code = h->code();
    });
    EXPECT_TRUE(RunUntil([&] { return called; }));
    return code;
  }
};

TEST_F(AccountFlowTest, GuestLogsInRenewsItsTokenAndReadsItsStageStatus) {
  const int64_t id = LogInAsNewGuest();
  ASSERT_GT(id, 0);
  // A copy of its own, because the renewal below replaces the client's token and the old one is
  // still needed for the comparisons.
  const std::string first = Client::accessToken();
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(server_.State().CheckToken(id, first)) << "the pushed token was confirmed";
  EXPECT_EQ(Client::userObjectID(), id);

  bool refreshed = false;
  Account::refreshAccessToken([&](const Client::Handle&) { refreshed = true; });
  ASSERT_TRUE(RunUntil([&] { return refreshed; }));
  // The callback above only tells that the call has ended. The renewal itself is proved here: the
  // client holds another token, the server accepts it, and the old one no longer passes for the
  // same id.
  EXPECT_NE(Client::accessToken(), first);
  EXPECT_TRUE(server_.State().CheckToken(id, Client::accessToken()));
  EXPECT_FALSE(server_.State().CheckToken(id, first));

  // Seeds music 5 with a highscore of 100 on the server side, so finding 100 under key 5 shows
  // that the status answer filled the client's table.
  server_.State().PutRecord(id, {5, 100, 1});
  EXPECT_EQ(StageStatusCode(), ResponseCode::OK);
  ASSERT_NE(AccountTables::Records().Find(5), nullptr);
  EXPECT_EQ(AccountTables::Records().Find(5)->highscore, 100);

  bool renamed = false;
  devserver::Wallet(server_.State().db()).Set(id, "nicknameChanger", 1);  // the change is paid
  // renamed takes the success of the handle, so a refused change leaves it false and the wait
  // below fails.
  Account::changeNickname([&](const Client::Handle& h) { renamed = h->isSucceed(); }, "Mina");
  ASSERT_TRUE(RunUntil([&] { return renamed; }));
  EXPECT_EQ(server_.State().Find(id)->nickname, "Mina");
}

TEST_F(AccountFlowTest, RefusalsOfTheServerReachTheCaller) {
  const int64_t id = LogInAsNewGuest();
  ASSERT_GT(id, 0);
  RouteFailuresToCallers();
  const std::string mine = Client::accessToken();
  // This token is one the server issued, but to a different player, which tells a wrong owner
  // apart from a token the server does not know.
  const devserver::PlayerRow other = server_.State().CreatePlayer();

  Client::SetAccessToken("not-a-token");
  EXPECT_EQ(StageStatusCode(), ResponseCode::ACCESSTOKEN_UNVALIDATE);
  Client::SetAccessToken(other.accessToken);
  EXPECT_EQ(StageStatusCode(), ResponseCode::ACCESSTOKEN_UNVALIDATE) << "another user's token";
  Client::SetAccessToken(mine);
  // The player's own token is put back first; otherwise the mismatch would be reported and the
  // expiry would never be reached.
  server_.State().ExpireAccessToken(id);
  EXPECT_EQ(StageStatusCode(), ResponseCode::ACCESSTOKEN_EXPIRED);
  EXPECT_FALSE(AccountTables::Records().IsOpened()) << "no refusal fills the table";
}

}  // namespace
}  // namespace gn
