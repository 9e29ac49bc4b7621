/*
 * Checks the queue logic without a network or a popup on screen: hand-made answers go into
 * OnEnterAnswer, and the tests read back the held ticket, the id stored through LoginControl, the
 * wait decision, the countdown text and the queue addresses. The held ticket is static and
 * outlives a test, so the fixture resets it on both sides of a test, and the loops over answers
 * reset it again for each row.
 */
#include "features/account/login/sequential_login.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "features/account/login/login_control.h"

namespace gn {
namespace {

using Response = SequentialLoginControl::Response;

// The defaults describe a request that got through, so a table row names the flags only for a
// failure or a time-out.
Response Answer(int64_t code, const std::string& body, bool success = true, bool timeOut = false) {
  return Response(code, success, timeOut, std::vector<uint8_t>(body.begin(), body.end()));
}

class SequentialLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    SequentialLoginControl::ResetForTests();
  }
  // The preferences are closed before the folders go back to the default; folder_ itself lives
  // until the fixture is destroyed, which is after this method.
  void TearDown() override {
    SequentialLoginControl::ResetForTests();
    engine::Preferences::Close();
    engine::Folders::UseDefaultFolders();
    unsetenv("GLINTNOVA_QUEUE_HOST");
    unsetenv("GLINTNOVA_QUEUE_HOST_LIVE");
  }
  engine::devtest::TempFolder folder_;
};

TEST_F(SequentialLoginTest, TheEnterAnswerTable) {
  const std::string ticket = R"({"id":41,"wait_milliseconds":2500,"count":3})";
  struct Case {
    const char* what;
    Response answer;
    bool goOn;
    bool held;  // a ticket is held afterwards
    uint64_t heldId, storedId;
  } const cases[] = {
      {"time-out", Answer(0, "", false, true), true, true, 0, 0},
      {"failure", Answer(0, "", false), true, true, 0, 0},
      {"200", Answer(200, ticket), true, true, 41, 41},
      {"503", Answer(503, "{}"), false, false, 0, 7},
      {"509", Answer(509, "{}"), false, false, 0, 7},
      {"404", Answer(404, ""), true, true, 0, 0},
      {"200 that is no ticket", Answer(200, "<html>"), true, true, 0, 0},
  };
  for (const Case& c : cases) {
    // Without the reset the 503 row, which changes nothing, would still see the ticket that the
    // 200 row left.
    SequentialLoginControl::ResetForTests();
    // A stored 7 tells "set to 0" from "left alone": the 404 row ends with 0, the 503 row still
    // with 7.
    LoginControl::SetSequentialLoginID(7);
    EXPECT_EQ(SequentialLoginControl::OnEnterAnswer(c.answer), c.goOn) << c.what;
    const auto& data = SequentialLoginControl::Data();
    EXPECT_EQ(data.has_value(), c.held) << c.what;
    if (data) {
      EXPECT_EQ(data->Id(), c.heldId) << c.what;
    }
    EXPECT_EQ(LoginControl::SequentialLoginID(), c.storedId) << c.what;
  }
}

TEST_F(SequentialLoginTest, ASecondTicketOfARunIsHeldEmptyWhileItsIdIsStored) {
  ASSERT_TRUE(SequentialLoginControl::OnEnterAnswer(Answer(200, R"({"id":41,"wait_milliseconds":90000,"count":3})")));
  EXPECT_FLOAT_EQ(SequentialLoginControl::Data()->WaitSeconds(), 90.0f);
  EXPECT_TRUE(SequentialLoginAssist::IsSequentialLoginWait());
  // 5000 ms would be long enough for the popup, so the false at the end comes from the emptied
  // ticket and not from a short wait.
  ASSERT_TRUE(SequentialLoginControl::OnEnterAnswer(Answer(200, R"({"id":42,"wait_milliseconds":5000,"count":1})")));
  EXPECT_EQ(SequentialLoginControl::Data()->Id(), 0u);
  EXPECT_EQ(SequentialLoginControl::Data()->WaitSeconds(), 0.0f);
  EXPECT_EQ(LoginControl::SequentialLoginID(), 42u);
  EXPECT_FALSE(SequentialLoginAssist::IsSequentialLoginWait());
}

TEST_F(SequentialLoginTest, AShortWaitShowsOnlyTheIndicatorAndTheCountdownGoesFromMinutesToSeconds) {
  // The 2999 and 3000 rows pin the edge: the popup is wanted from 3000 ms on, inclusive.
  struct Case {
    int64_t waitMs;
    bool popup;
  } const waits[] = {{2500, false}, {2999, false}, {3000, true}, {90000, true}};
  for (const Case& c : waits) {
    // A second ticket is held empty, so without the reset the 3000 ms row would read a wait of
    // zero.
    SequentialLoginControl::ResetForTests();
    SequentialLoginControl::OnEnterAnswer(
        Answer(200, R"({"id":1,"wait_milliseconds":)" + std::to_string(c.waitMs) + R"(,"count":0})"));
    EXPECT_EQ(SequentialLoginAssist::IsSequentialLoginWait(), c.popup) << c.waitMs;
  }
  // Below 60000 ms the text turns to whole seconds, cut down: 59999 ms gives 59 and 1500 ms gives
  // 1.
  struct Text {
    int64_t remainingMs;
    const char* shown;
  } const texts[] = {{90000, "1 min"}, {60000, "1 min"}, {59999, "59 s"}, {1500, "1 s"}, {3725000, "2 min"}};
  for (const Text& t : texts)
    EXPECT_EQ(SequentialLoginAssist::RemainingText(t.remainingMs, "{0} min", "{0} s"), t.shown) << t.remainingMs;
}

TEST_F(SequentialLoginTest, TheQueueHostIsASettingPerServerName) {
  struct Case {
    SERVER_TYPE type;
    const char* name;
  } const names[] = {{SERVER_TYPE::Dev, "DEV"}, {SERVER_TYPE::DevBeta, "DEVBETA"}, {SERVER_TYPE::Qa, "QA"},
                     {SERVER_TYPE::QaBeta, "QABETA"}, {SERVER_TYPE::Review, "REVIEW"}, {SERVER_TYPE::Real, "LIVE"}};
  for (const Case& c : names) EXPECT_EQ(SequentialLoginControl::ServerName(c.type), c.name);
  EXPECT_EQ(SequentialLoginControl::Url("enter", SERVER_TYPE::Real), "") << "no host set: nothing to send to";
  setenv("GLINTNOVA_QUEUE_HOST", "https://queue.test/", 1);
  EXPECT_EQ(SequentialLoginControl::Url("enter", SERVER_TYPE::Dev), "https://queue.test/enter/DEV");
  // The general host is still set here, so the result shows that the setting with the server name
  // wins. The first host ends in a slash and this one does not, yet both addresses get a single
  // slash before the path.
  setenv("GLINTNOVA_QUEUE_HOST_LIVE", "https://live-queue.test", 1);
  EXPECT_EQ(SequentialLoginControl::Url("leave", SERVER_TYPE::Real), "https://live-queue.test/leave/LIVE");
}

}  // namespace
}  // namespace gn
