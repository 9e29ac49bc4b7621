/*
 * Checks Screen without a real window. The tests play the backend themselves, through SetSize,
 * SetSafeArea and a resolution handler. Screen's state is shared by the process, so the fixture
 * resets it around each test.
 */
#include "engine/device/screen.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  // Needed as well as the reset in SetUp: a handler may hold references to a finished test's
  // locals.
  void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, HeadlessResolutionChangesAtOnceAndTheSafeAreaFollowsTheScreen) {
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 720);
  Screen::SetResolution(1136, 640, true);
  EXPECT_EQ(Screen::Width(), 1136);
  EXPECT_EQ(Screen::Height(), 640);
  EXPECT_TRUE(Screen::FullScreen());
  EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1136, 640));

  Screen::SetSafeArea(Rect(44, 0, 1048, 640));
  // Once set, the safe area is not recomputed from the size; without it this call would give 2000
  // x 1000.
  Screen::SetSize(2000, 1000);
  EXPECT_EQ(Screen::SafeArea(), Rect(44, 0, 1048, 640));  // the backend's word stands
}

TEST_F(ScreenTest, WithABackendHandlerTheRequestGoesToTheBackendWhichReportsTheSize) {
  int calls = 0;
  Screen::SetResolutionHandler([&](int32_t w, int32_t h, bool full) {
    ++calls;
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_FALSE(full);
  });
  Screen::SetResolution(800, 600, false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Screen::Width(), 1280);  // until the window has really changed
  Screen::SetSize(800, 600);
  EXPECT_EQ(Screen::Width(), 800);
}

TEST_F(ScreenTest, AutoRotationKeepsTheCurrentOrientationAndSleepTimeoutIsKept) {
  // LandscapeRight differs from the default LandscapeLeft, so a return to the default would be
  // noticed.
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  Screen::SetOrientation(ScreenOrientation::AutoRotation);
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeRight);
  EXPECT_EQ(Screen::SleepTimeout(), SleepTimeout::SystemSetting);
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::SleepTimeout(), SleepTimeout::NeverSleep);
}

}  // namespace
}  // namespace engine
