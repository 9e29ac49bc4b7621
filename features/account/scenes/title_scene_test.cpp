#include "features/account/scenes/title_scene.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/device/preferences.h"
#include "features/account/login/login_control.h"

namespace gn {
namespace {

using LOGIN_INDEX = TitleScene::LOGIN_INDEX;

// The connect steps stored for Google, Facebook and Apple before the login
// decision, the one it resumes, and the steps left after it.
TEST(TitleSceneConnectSteps, StepsOneAreUndoneAndOnlyTheFirstStepTwoIsResumed) {
  struct Case {
    std::array<int32_t, 3> before;
    LOGIN_INDEX resumed;
    std::array<int32_t, 3> after;
  };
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
