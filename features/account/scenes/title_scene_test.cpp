/*
 * Two decision tables for the title scene's static functions: the action chosen after the boot
 * connection, and the social connect step the login picks up again. The network cases pass
 * everything in one input struct. The connect-step cases go through the steps LoginControl keeps,
 * so they set the three steps, call the function, then read the steps back, with the preferences
 * wiped before each row and once at the end.
 */
#include "features/account/scenes/title_scene.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/device/preferences.h"
#include "features/account/login/login_control.h"

namespace gn {
namespace {

using LOGIN_INDEX = TitleScene::LOGIN_INDEX;
using NETWORK_CHECK = TitleScene::NETWORK_CHECK;
using SS = NetworkControl::SERVER_STATE;

// The network check by the boot's outcome, the device's connection, the
// earlier wait and the server state.
TEST(TitleSceneNetworkCheck, EveryServerStateHasItsAction) {
  // The count of unreadable checks has no column and stays at its default 0, so the rows with an
  // unknown state expect a restart here. The next test covers that count.
  struct Case {
    bool valid, usable, connected, retry;
    SS server;
    bool maintenanceUrl;
    NETWORK_CHECK action;
  };
  // Several rows give conflicting inputs to fix which one wins. A completed boot beats an error
  // state, no connection and an earlier wait; a missing connection beats a maintenance page; and a
  // check that already waited ends as not connected even with the server online.
  const Case cases[] = {
      {true, true, false, true, SS::Error, false, NETWORK_CHECK::Intro},  // a completed boot decides alone
      {true, false, true, false, SS::Online, false, NETWORK_CHECK::SelectLanguage},
      {false, true, true, false, SS::Unknwon, false, NETWORK_CHECK::Restart},
      {false, true, true, false, SS::Online, false, NETWORK_CHECK::WaitAndCheck},
      {false, true, true, false, static_cast<SS>(7), false, NETWORK_CHECK::WaitAndCheck},
      {false, true, true, true, SS::Online, false, NETWORK_CHECK::NotConnected},  // the second wait
      {false, false, true, false, SS::Maintenance, true, NETWORK_CHECK::MaintenancePage},
      {false, false, true, false, SS::Maintenance, false, NETWORK_CHECK::MaintenancePopup},
      {false, false, true, false, SS::TimeOut, false, NETWORK_CHECK::FailedPopup},
      {false, false, true, false, SS::Error, false, NETWORK_CHECK::FailedPopup},
      {false, false, true, false, SS::Updated, false, NETWORK_CHECK::UpdatePopup},
      {false, false, true, false, SS::Failed, false, NETWORK_CHECK::HttpErrorPopup},
      {false, false, false, false, SS::Maintenance, true, NETWORK_CHECK::NotConnected},
      {false, true, true, true, SS::Unknwon, false, NETWORK_CHECK::NotConnected},
  };
  for (const Case& c : cases) {
    TitleScene::NetworkCheckInput in;
    in.valid = c.valid;
    in.accountUsable = c.usable;
    in.connected = c.connected;
    in.isRetry = c.retry;
    in.server = c.server;
    in.hasMaintenanceUrl = c.maintenanceUrl;
    EXPECT_EQ(TitleScene::NetworkCheck(in), c.action)
        << "valid " << c.valid << " usable " << c.usable << " connected " << c.connected << " retry " << c.retry
        << " server " << static_cast<int>(c.server) << " url " << c.maintenanceUrl;
  }
}

// A server check that could not be read restarts the game; after a few of
// them in a row, the network failure is told instead.
TEST(TitleSceneNetworkCheck, UnreadableChecksInARowEndInTheFailurePopup) {
  TitleScene::NetworkCheckInput in;
  in.accountUsable = true;
  in.connected = true;
  in.server = SS::Unknwon;
  // The loop includes the limit itself. Were the limit 3, counts 0, 1 and 2 would expect a restart
  // and count 3 the popup.
  for (int32_t count = 0; count <= NetworkControl::kUnreadableChecksBeforeNotice; ++count) {
    in.unreadableInARow = count;
    EXPECT_EQ(TitleScene::NetworkCheck(in), count < NetworkControl::kUnreadableChecksBeforeNotice
                                                ? NETWORK_CHECK::Restart
                                                : NETWORK_CHECK::UnreadablePopup)
        << count;
  }
}

// The connect steps stored for Google, Facebook and Apple before the login
// decision, the one it resumes, and the steps left after it.
TEST(TitleSceneConnectSteps, StepsOneAreUndoneAndOnlyTheFirstStepTwoIsResumed) {
  struct Case {
    // The slots are Google, Facebook, Apple, the same order in which a step 2 is looked for.
    std::array<int32_t, 3> before;
    LOGIN_INDEX resumed;
    std::array<int32_t, 3> after;
  };
  // In {1, 2, 1} both ones become 0 and Facebook is resumed with its 2 kept. In {2, 2, 2} the
  // steps behind the resumed one stay stored as well, and a 3 is neither undone nor resumed.
  const Case cases[] = {
      {{0, 0, 0}, LOGIN_INDEX::None, {0, 0, 0}},
      {{1, 1, 1}, LOGIN_INDEX::None, {0, 0, 0}},
      {{2, 0, 0}, LOGIN_INDEX::Google, {2, 0, 0}},
      {{0, 2, 0}, LOGIN_INDEX::Facebook, {0, 2, 0}},
      {{0, 0, 2}, LOGIN_INDEX::Apple, {0, 0, 2}},
      {{2, 2, 2}, LOGIN_INDEX::Google, {2, 2, 2}},
      {{0, 2, 2}, LOGIN_INDEX::Facebook, {0, 2, 2}},
      {{1, 2, 1}, LOGIN_INDEX::Facebook, {0, 2, 0}},
      {{1, 1, 2}, LOGIN_INDEX::Apple, {0, 0, 2}},
      {{3, 0, 0}, LOGIN_INDEX::None, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    engine::Preferences::DeleteAll();
    LoginControl::SetConnectingGoogleStep(c.before[0]);
    LoginControl::SetConnectingFacebookStep(c.before[1]);
    LoginControl::SetConnectingAppleStep(c.before[2]);
    const auto name = ::testing::PrintToString(c.before);
    EXPECT_EQ(TitleScene::SettleConnectSteps(), c.resumed) << name;
    const std::array<int32_t, 3> after = {LoginControl::ConnectingGoogleStep(), LoginControl::ConnectingFacebookStep(),
                                          LoginControl::ConnectingAppleStep()};
    EXPECT_EQ(after, c.after) << name;
  }
  engine::Preferences::DeleteAll();
}

}  // namespace
}  // namespace gn
