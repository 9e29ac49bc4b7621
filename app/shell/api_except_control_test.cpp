/*
 * Checks the routing without a server: handles are built with a chosen code and mostly passed
 * straight to Except, while the replaced actions write their names into a journal. The tests then
 * compare the open popups, the client's pause and the journal, often before and after answering a
 * popup. Client, popups and network control are shared static state, so the fixture resets them
 * around each test. Journal order is the order in which the actions ran.
 */
#include "app/shell/api_except_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/api_except_actions.h"
#include "app/shell/network_control.h"
#include "app/shell/shell_hooks.h"
#include "app/ui/loading_indicator.h"
#include "client/network_handler.h"

namespace gn {
namespace {

using Outcome = ApiExceptControl::Outcome;

class ApiExceptControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Client::ResetForTests();
    // The table test needs no maintenance address to be held; with one, -1008 would open the page
    // and no popup.
    shell_hooks::ResetNetworkControl();
    ApiExceptActions a;
    a.reset = [this] { journal.push_back("reset"); };
    a.quitApp = [this] { journal.push_back("quit"); };
    a.isGuest = [this] { return guest; };
    a.clearAccount = [this] { journal.push_back("clearAccount"); };
    // Answers within the call. The token changes before `done` runs, since the routing reads the
    // new one inside it.
    a.updateAccessToken = [this](std::function<void(int32_t)> done) {
      journal.push_back("updateAccessToken");
      if (tokenAnswer == 1000) Client::SetAccessToken("new-token");
      done(tokenAnswer);
    };
    a.openMaintenancePage = [this] { journal.push_back("maintenancePage"); };
    a.retry = [this](const Client::Handle&) { journal.push_back("retry"); };
    SetApiExceptActions(a);
    ApiExceptControl::Open();
  }
  // Popups go first, while the recorders still exist. The default actions are put back because the
  // recorders hold `this`, which ends with the test.
  void TearDown() override {
    SystemPopups::CloseAll();
    ApiExceptControl::Close();
    SetApiExceptActions(DefaultApiExceptActions());
    LoadingIndicator::Complete();
    shell_hooks::ResetNetworkControl();
    Client::ResetForTests();
  }

  // A handle answered with `code` without being sent. `option` 1 marks a request that handles its
  // own failures; a test that keeps its pointer to `params` can see what the routing changed in
  // them.
  Client::Handle Failed(int32_t code, int32_t option = 0, SharedParams params = MakeParams()) {
    Client::NetworkHandler::Request request;
    request.clazz = "Game";
    request.method = "stageComplete";
    request.paramz = std::move(params);
    request.callback = [this](const Client::Handle&) { journal.push_back("callback"); };
    auto handle = std::make_shared<Client::NetworkHandler>(std::move(request));
    Response answer;
    answer.code = code;
    handle->setResponse(answer);
    handle->setExternalOption(option);
    return handle;
  }

  std::vector<std::string> journal;
  bool guest = false;
  int32_t tokenAnswer = 1000;
};

// Every row of the table: the popup, whether the client is paused while it is
// up, and what each button leads to.
TEST_F(ApiExceptControlTest, EveryListedRouteOpensItsPopupAndFollowsItsButtons) {
  struct Row {
    int32_t code;
    std::optional<SystemPopup> popup;
    bool pauses;
    std::vector<std::string> afterOk;
    std::vector<std::string> afterOther;
  };
  const std::vector<std::string> passOn = {"callback"};
  // Holds the eleven listed codes that open a popup and three unlisted ones. The token code and
  // the feature codes open none at first and have their own tests.
  const Row rows[] = {
      {-32002, SystemPopup::HttpError, true, {"retry"}, {"reset"}},
      {-32004, SystemPopup::NetworkFailed, true, {"retry"}, {"reset"}},
      {-32003, SystemPopup::NetworkFailed, true, {"retry"}, {"reset"}},
      {-30002, SystemPopup::NetworkFailed, true, {"retry"}, {"reset"}},
      {-1004, SystemPopup::NetworkFailed, true, {"retry"}, {"reset"}},
      {-3012, SystemPopup::LoginRestriction, true, {"quit"}, {"quit"}},
      {-3011, SystemPopup::LoginRestriction, true, {"quit"}, {"quit"}},
      {-3009, SystemPopup::DuplicateLogin, true, {"clearAccount", "reset"}, {"clearAccount", "reset"}},
      {-2003, SystemPopup::ClientUpdated, false, {"quit"}, {"quit"}},
      {-2002, SystemPopup::AssetDataUpdated, true, {"reset"}, {"reset"}},
      {-1008, SystemPopup::ServerMaintenance, true, {"reset"}, {"reset"}},
      {-6037, SystemPopup::NetworkIrreducibleFailed, true, {"reset"}, {"reset"}},  // named, not listed
      {-4000, SystemPopup::NetworkIrreducibleFailed, true, {"reset"}, {"reset"}},
      {-99999, SystemPopup::NetworkIrreducibleFailed, true, {"reset"}, {"reset"}},
  };
  // Each code runs twice. For -32003, OK leaves `retry` and the other button `reset`; for -3009
  // both leave `clearAccount`, then `reset`, because `guest` is false.
  for (const Row& row : rows) {
    for (bool ok : {true, false}) {
      SCOPED_TRACE(std::to_string(row.code) + (ok ? " OK" : " other"));
      journal.clear();
      ApiExceptControl::Except(Failed(row.code));
      auto open = SystemPopups::OpenPopups();
      ASSERT_EQ(open.size(), 1u);
      EXPECT_EQ(open[0].popup, *row.popup);
      EXPECT_EQ(open[0].code, row.code);
      EXPECT_EQ(Client::instance().isPaused(), row.pauses);
      // No action may run before a button is answered.
      EXPECT_TRUE(journal.empty());
      ASSERT_TRUE(SystemPopups::Answer(ok));
      EXPECT_FALSE(Client::instance().isPaused());
      EXPECT_EQ(journal, ok ? row.afterOk : row.afterOther);
      // OK on a retry row turns the indicator on, so it is ended before the next pass.
      LoadingIndicator::Complete();
    }
  }
}

// Walks the live table, so a new feature code is covered without a new row here; only the expected
// count has to follow the table.
TEST_F(ApiExceptControlTest, FeatureCodesAndSelfHandledRequestsReachTheirCallback) {
  for (const auto& route : ApiExceptControl::Routes()) {
    if (route.outcome != Outcome::PassOn) continue;
    journal.clear();
    ApiExceptControl::Except(Failed(route.code));
    EXPECT_EQ(journal, std::vector<std::string>{"callback"}) << route.code;
    EXPECT_TRUE(SystemPopups::OpenPopups().empty()) << route.code;
  }
  size_t features = 0;
  for (const auto& route : ApiExceptControl::Routes()) features += route.outcome == Outcome::PassOn;
  EXPECT_EQ(features, 64u);
  EXPECT_EQ(ApiExceptControl::RouteOf(-6001).outcome, Outcome::PassOn);
  EXPECT_EQ(ApiExceptControl::RouteOf(-9014).outcome, Outcome::PassOn);

  // The caller handles its failures: even a transport code goes back to it.
  journal.clear();
  ApiExceptControl::Except(Failed(-32003, 1));
  EXPECT_EQ(journal, std::vector<std::string>{"callback"});
  // An answer that could not be read (code 0) is handed on like a success.
  journal.clear();
  ApiExceptControl::Except(Failed(0));
  EXPECT_EQ(journal, std::vector<std::string>{"callback"});
  EXPECT_TRUE(SystemPopups::OpenPopups().empty());
}

// Entry 0 is a number and is skipped, entry 1 is the first text equal to the old token and is
// replaced, and entry 2 keeps the old text because the search stops at the first match.
TEST_F(ApiExceptControlTest, ExpiredTokenIsRefreshedOnceAndOnlyTheFirstCopyReplaced) {
  Client::SetAccessToken("old-token");
  auto params = MakeParams({int64_t{7}, std::string("old-token"), std::string("old-token")});
  ApiExceptControl::Except(Failed(-3000, 0, params));
  EXPECT_EQ(journal, (std::vector<std::string>{"updateAccessToken", "retry"}));
  EXPECT_EQ(std::get<std::string>((*params)[1]), "new-token");
  EXPECT_EQ(std::get<std::string>((*params)[2]), "old-token");
  EXPECT_FALSE(Client::instance().isPaused());
  EXPECT_TRUE(SystemPopups::OpenPopups().empty());
}

// The popup carries the request's own -3000, not the renewal's -1000, and `reset` follows only
// after the answer.
TEST_F(ApiExceptControlTest, FailedTokenRefreshGoesTheWayOfUnlistedCodesWithoutRetry) {
  tokenAnswer = -1000;
  Client::SetAccessToken("old-token");
  ApiExceptControl::Except(Failed(-3000));
  EXPECT_EQ(journal, std::vector<std::string>{"updateAccessToken"});
  ASSERT_EQ(SystemPopups::OpenPopups().size(), 1u);
  EXPECT_EQ(SystemPopups::OpenPopups()[0].popup, SystemPopup::NetworkIrreducibleFailed);
  EXPECT_EQ(SystemPopups::OpenPopups()[0].code, -3000);
  SystemPopups::Answer(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"updateAccessToken", "reset"}));
}

TEST_F(ApiExceptControlTest, GuestAccountIsKeptAfterADuplicateLogin) {
  guest = true;
  ApiExceptControl::Except(Failed(-3009));
  SystemPopups::Answer(true);
  EXPECT_EQ(journal, std::vector<std::string>{"reset"});
}

// Without the address the same code opens ServerMaintenance and pauses the client.
TEST_F(ApiExceptControlTest, MaintenanceWithAPageOpensThePageWithoutPopupOrPause) {
  NetworkControl::SetMaintenanceUrl("https://www.glintnova.example/notice/jaJP.html");
  ApiExceptControl::Except(Failed(-1008));
  EXPECT_EQ(journal, std::vector<std::string>{"maintenancePage"});
  EXPECT_TRUE(SystemPopups::OpenPopups().empty());
  EXPECT_FALSE(Client::instance().isPaused());
}

// Both popups are up at once, so the count goes 2, 1, 0 and the client resumes only at 0.
TEST_F(ApiExceptControlTest, PauseIsACountReleasedByTheLastPopup) {
  ApiExceptControl::Except(Failed(-32003));
  ApiExceptControl::Except(Failed(-2002));
  EXPECT_EQ(ApiExceptControl::PauseCount(), 2);
  SystemPopups::Answer(false);
  EXPECT_TRUE(Client::instance().isPaused());
  SystemPopups::Answer(false);
  EXPECT_FALSE(Client::instance().isPaused());
  EXPECT_EQ(ApiExceptControl::PauseCount(), 0);
}

// CloseAll drops the popup without running its handler, so the count stays at 1. Open has to clear
// it: otherwise the second failure would make it 2, the answer would bring it to 1, and the client
// would stay paused.
TEST_F(ApiExceptControlTest, PausesOfAbortedPopupsAreForgottenAtTheNextOpen) {
  ApiExceptControl::Except(Failed(-32003));
  SystemPopups::CloseAll();  // aborted by a soft restart: no result
  Client::instance().pause(false);
  ApiExceptControl::Open();
  ApiExceptControl::Except(Failed(-32003));
  SystemPopups::Answer(false);
  EXPECT_FALSE(Client::instance().isPaused());
}

TEST_F(ApiExceptControlTest, CodeZeroShowsTheLastRecordedFailure) {
  bool custom = false;
  ApiExceptControl::Except(0, [&custom] { custom = true; });
  ASSERT_EQ(SystemPopups::OpenPopups().size(), 1u);
  // The expected code is read from the client, so the test does not depend on which failure was
  // recorded last.
  EXPECT_EQ(SystemPopups::OpenPopups()[0].code, Client::NetworkHandler::lastErrorCode());
  SystemPopups::Answer(true);
  EXPECT_TRUE(custom);
  EXPECT_TRUE(journal.empty());  // the custom callback replaces the restart
}

// Goes through notifyException because Except itself routes even while the control is closed;
// Close only takes the handler away from the client.
TEST_F(ApiExceptControlTest, ClosedControlRoutesNothing) {
  ApiExceptControl::Close();
  Client::notifyException(Failed(-32003));
  EXPECT_TRUE(SystemPopups::OpenPopups().empty());
  ApiExceptControl::Open();
  Client::notifyException(Failed(-32003));
  EXPECT_EQ(SystemPopups::OpenPopups().size(), 1u);
}

}  // namespace
}  // namespace gn
