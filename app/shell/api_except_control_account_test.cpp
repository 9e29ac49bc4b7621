// The routing's account rows on the real login control, against the stand-in
// server: an expired token is renewed by one new login and the request sent
// again; a renewal that cannot log in goes the way of unlisted codes; a
// duplicate login clears a member's stored account and keeps a guest's.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/api_except_actions.h"
#include "app/shell/api_except_control.h"
#include "app/ui/loading_indicator.h"
#include "client/command/account.h"
#include "client/command/command_test_support.h"
#include "client/command/game.h"
#include "client/response_code.h"
#include "devserver/player_state.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"

namespace gn {
namespace {

class ApiExceptAccountTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    auto actions = DefaultApiExceptActions();
    actions.reset = [this] { ++resets_; };
    SetApiExceptActions(actions);
    ApiExceptControl::Open();
  }
  void TearDown() override {
    SystemPopups::CloseAll();
    ApiExceptControl::Close();
    SetApiExceptActions(DefaultApiExceptActions());
    LoadingIndicator::Complete();
    UserControl::Close();
    CommandTest::TearDown();
  }

  // A new guest, stored as the device's account and logged in; its object id.
  int64_t LogInAsNewGuest() {
    std::optional<Authentication> auth;
    bool created = false;
    Account::createAuthentication([&](const Client::Handle&, const std::optional<Authentication>& a) {
      created = true;
      auth = a;
    });
    EXPECT_TRUE(RunUntil([&] { return created; }));
    if (!auth) return 0;
    LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, auth->userID, auth->localPassword, true);
    Client::SetUserObjectID(auth->userObjectID);
    Client::SetAccessToken("");
    bool loggedIn = false;
    Account::login([&](const Client::Handle& h, const std::optional<Player>&, DateTime,
                       std::optional<int64_t>) { loggedIn = h->isSucceed(); },
                   AuthProvider::GUEST, auth->userID, auth->localPassword, "1.0", Channel::ANDROID, false, false, false);
    EXPECT_TRUE(RunUntil([&] { return loggedIn; }));
    UserControl::Open(test::PlayerInDisplayLanguage());
    return auth->userObjectID;
  }

  // Sends a request that leaves its failures to the routing; its final code
  // once its callback ran, or none.
  std::optional<int32_t> StageStatus() {
    std::optional<int32_t> code;
    Game::getStageStatus([&](const Client::Handle& h, const std::optional<Challenge>&, int32_t) { code = h->code(); });
    RunUntil([&] { return code.has_value() || !SystemPopups::OpenPopups().empty(); });
    return code;
  }

  // The methods posted since post `from`, in order.
  std::vector<std::string> MethodsSince(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < posted_.size(); ++i) out.push_back(Read(i).method);
    return out;
  }

  int resets_ = 0;
};

TEST_F(ApiExceptAccountTest, AnExpiredTokenIsRenewedOnceAndTheRequestSentAgain) {
  const int64_t id = LogInAsNewGuest();
  ASSERT_GT(id, 0);
  const std::string old = Client::accessToken();
  server_.State().ExpireAccessToken(id);
  const size_t before = posted_.size();

  EXPECT_EQ(StageStatus(), ResponseCode::OK);
  EXPECT_NE(Client::accessToken(), old);
  EXPECT_TRUE(server_.State().CheckToken(id, Client::accessToken()));
  EXPECT_TRUE(SystemPopups::OpenPopups().empty());
  // The expired request, one login (with the confirmation of its pushed
  // token) and the request again.
  std::vector<std::string> methods = MethodsSince(before);
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "login"), 1) << testing::PrintToString(methods);
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "getStageStatus"), 2) << testing::PrintToString(methods);
  EXPECT_TRUE(UserControl::IsOpened());
}

TEST_F(ApiExceptAccountTest, ARenewalThatCannotLogInIsRoutedAsAnUnlistedCode) {
  const int64_t id = LogInAsNewGuest();
  ASSERT_GT(id, 0);
  LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, LoginControl::AccountCode(), "not-the-password", true);
  server_.State().ExpireAccessToken(id);
  const size_t before = posted_.size();

  EXPECT_EQ(StageStatus(), std::nullopt) << "the request is not handed back";
  ASSERT_EQ(SystemPopups::OpenPopups().size(), 1u);
  EXPECT_EQ(SystemPopups::OpenPopups()[0].popup, SystemPopup::NetworkIrreducibleFailed);
  EXPECT_EQ(SystemPopups::OpenPopups()[0].code, ResponseCode::ACCESSTOKEN_EXPIRED);
  EXPECT_FALSE(UserControl::IsOpened()) << "the failed login closed the player state";
  engine_->RunFrames(30);
  EXPECT_EQ(MethodsSince(before), (std::vector<std::string>{"getStageStatus", "login"}))
      << "the expired request and one login, nothing retried";
  ASSERT_TRUE(SystemPopups::Answer(true));
  EXPECT_EQ(resets_, 1);

  // Without a logged-in player the renewal answers at once, with no request.
  int32_t answer = 0;
  LoginControl::UpdateAccessToken([&answer](int32_t code) { answer = code; });
  EXPECT_EQ(answer, -1000);
}

TEST_F(ApiExceptAccountTest, ADuplicateLoginClearsAMembersAccountAndKeepsAGuests) {
  struct Row {
    AuthProvider provider;
    bool cleared;
  };
  for (const Row row : {Row{AuthProvider::MEMBERSHIP, true}, Row{AuthProvider::GUEST, false}}) {
    SCOPED_TRACE(static_cast<int>(row.provider));
    resets_ = 0;
    LoginControl::SetupAccount(row.provider, SNSPlatformType::NONE, "account-1", "secret", true);
    UserControl::Open(test::PlayerInDisplayLanguage());
    // Another device has logged in since: the token held here is no longer valid.
    Client::SetUserObjectID(server_.State().CreatePlayer().objectId);
    Client::SetAccessToken("a-token-replaced-elsewhere");
    EXPECT_EQ(StageStatus(), std::nullopt);
    ASSERT_TRUE(SystemPopups::IsOpen(SystemPopup::DuplicateLogin));
    ASSERT_TRUE(SystemPopups::Answer(true));
    EXPECT_EQ(resets_, 1);
    EXPECT_EQ(LoginControl::AccountCode().empty(), row.cleared);
    EXPECT_EQ(LoginControl::IsGuest(), true);
    EXPECT_EQ(UserControl::IsOpened(), !row.cleared);
    EXPECT_EQ(Client::userObjectID() == 0, row.cleared);
  }
}

}  // namespace
}  // namespace gn
