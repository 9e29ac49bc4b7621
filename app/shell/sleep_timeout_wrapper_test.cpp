#include "app/shell/sleep_timeout_wrapper.h"

#include <gtest/gtest.h>

#include "app/shell/math_helper.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/time/time.h"

namespace gn {
namespace {

using engine::SleepTimeout;

// Four frames a second: every game time is a multiple of 0.25 s, exact in a float.
class GameClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Reset();
    SleepTimeoutWrapper::Reset();
    engine_.RunFrames(1);
  }
  void TearDown() override {
    SleepTimeoutWrapper::Reset();
    engine::Screen::Reset();
  }
  // Frames of a music selection, which checks the countdown every frame.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.RunFrames(1);
      SleepTimeoutWrapper::UpdateSystemSetting();
    }
  }
  engine::ManualEngine engine_{4};
};

TEST_F(GameClockTest, SystemSleepComesBackAfterMoreThanFifteenSeconds) {
  SleepTimeoutWrapper::SetNeverSleep();
  SleepTimeoutWrapper::SetSystemSetting();
  ASSERT_TRUE(SleepTimeoutWrapper::IsTest());
  Frames(60);  // exactly 15.0 s
  EXPECT_EQ(engine::Time::time() - SleepTimeoutWrapper::TestSec(), 15.0f);
  EXPECT_EQ(engine::Screen::SleepTimeout(), SleepTimeout::NeverSleep);
  Frames(1);
  EXPECT_EQ(engine::Screen::SleepTimeout(), SleepTimeout::SystemSetting);
  EXPECT_FALSE(SleepTimeoutWrapper::IsTest());
}

TEST_F(GameClockTest, ARunningCountdownIsNotRestartedAndNeverSleepCancelsIt) {
  SleepTimeoutWrapper::SetNeverSleep();
  SleepTimeoutWrapper::SetSystemSetting();
  Frames(40);
  SleepTimeoutWrapper::SetSystemSetting();  // the result screen asks again
  Frames(21);                               // 15.25 s since the first request
  EXPECT_EQ(engine::Screen::SleepTimeout(), SleepTimeout::SystemSetting);

  SleepTimeoutWrapper::SetNeverSleep();
  SleepTimeoutWrapper::SetSystemSetting();
  Frames(4);
  SleepTimeoutWrapper::SetNeverSleep();  // the play loading scene opens
  EXPECT_FALSE(SleepTimeoutWrapper::IsTest());
  Frames(80);
  EXPECT_EQ(engine::Screen::SleepTimeout(), SleepTimeout::NeverSleep);
}

TEST_F(GameClockTest, NoCountdownUnlessTheScreenNeverSleeps) {
  SleepTimeoutWrapper::SetSystemSetting();
  EXPECT_FALSE(SleepTimeoutWrapper::IsTest());
}

TEST_F(GameClockTest, LoadingBarProgressEasesFromPreviousToTarget) {
  const float start = engine::Time::time();
  struct Step {
    int frames;  // frames run before this reading
    float expected;
  };
  // manualTime 2 s, target 0.5, previous 0.2: the target is reached after 1 s.
  const Step steps[] = {{0, 0.2f}, {2, 0.35f}, {2, 0.5f}, {4, 0.5f}};
  for (const Step& step : steps) {
    engine_.RunFrames(step.frames);
    EXPECT_FLOAT_EQ(MathHelper::CalculateATS(start, 2.0f, 0.5f, 0.2f), step.expected)
        << "after " << engine::Time::time() - start << " s";
  }
  // A start still ahead holds the previous value.
  EXPECT_FLOAT_EQ(MathHelper::CalculateATS(engine::Time::time() + 1.0f, 2.0f, 0.5f, 0.2f), 0.2f);
}

}  // namespace
}  // namespace gn
