/*
 * Runs waits through frames and checks how often they call back, the progress they report and the
 * lock notices the recorder collects. The fixture's tests rely on a live Wait instance whose
 * Update ages the waits during Frame. The last test uses no fixture and covers the calls made
 * without an instance.
 */
#include "app/ui/wait.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ui/popup_test_support.h"
#include "engine/time/time.h"

namespace gn {
namespace {

using ui_test::LockRecorder;
using Values = std::vector<bool>;

class WaitTest : public ui_test::PersistentUiTest {
 protected:
  LockRecorder lock{Wait::SCREEN_LOCK};
};

TEST_F(WaitTest, TheTouchLockIsAnnouncedByItsFirstAndLastTaker) {
  int ended = 0;
  auto first = Wait::Active(0.05f, true, [&](WaitData&) { ++ended; });
  auto second = Wait::Active(0.2f, true, [&](WaitData&) { ++ended; });
  Wait::Active(0.1f, false, [&](WaitData&) { ++ended; });
  EXPECT_EQ(lock.values, (Values{true}));
  EXPECT_EQ(Wait::Instance()->LockCount(), 2);
  // Eight frames outlast 0.1 but not 0.2: the first and the unlocked wait end, while the second
  // still holds the lock.
  Frame(8);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(lock.values, (Values{true}));
  Frame(8);
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(lock.values, (Values{true, false}));
  EXPECT_FALSE(Wait::IsActive());
  EXPECT_FALSE(Wait::Stop(second));  // ended already
}

TEST_F(WaitTest, StopNeverCallsBackAndCompleteCallsOnceAtFullProgress) {
  std::vector<float> progress;
  auto record = [&](WaitData& d) { progress.push_back(d.Progress); };
  auto stopped = Wait::Active(1, false, record);
  EXPECT_TRUE(Wait::Stop(stopped));
  auto completed = Wait::Active(1, false, record);
  EXPECT_TRUE(Wait::Complete(completed));
  EXPECT_FALSE(Wait::Complete(completed));
  Wait::Active(0, false, record);
  // The single 1 comes from Complete; the stopped wait, the repeated Complete and the zero-length
  // wait have added nothing yet.
  EXPECT_EQ(progress, (std::vector<float>{1}));
  Frame();  // a zero length ends at the next frame step
  EXPECT_EQ(progress, (std::vector<float>{1, 1}));
}

TEST_F(WaitTest, ProgressIsReportedEveryFrameInUnscaledTime) {
  engine::Time::SetTimeScale(0);
  std::vector<float> progress;
  Wait::ActiveWithProgress(0.1f, false, [&](WaitData& d) { progress.push_back(d.Progress); });
  Frame(8);
  engine::Time::SetTimeScale(1);
  ASSERT_GE(progress.size(), 3u);
  EXPECT_FLOAT_EQ(progress.back(), 1);
  // Progress must rise strictly even though the time scale was 0 while the frames ran.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
}

TEST_F(WaitTest, ACallbackMayStopEveryWait) {
  int ended = 0;
  Wait::Active(0, false, [&](WaitData&) {
    ++ended;
    Wait::StopAll();
  });
  Wait::Active(0, false, [&](WaitData&) { ++ended; });
  Frame();
  // The first callback empties the list, so Update no longer finds its noted successor and ends
  // the walk.
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Wait::IsActive());
}

TEST(WaitWithoutInstance, GivesNoHandle) {
  EXPECT_EQ(Wait::Active(1, true, {}), nullptr);
  EXPECT_FALSE(Wait::Stop(nullptr));
  EXPECT_FALSE(Wait::Complete(nullptr));
}

}  // namespace
}  // namespace gn
