#include "app/ui/loading_indicator.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ui/popup_test_support.h"
#include "engine/time/time.h"

namespace gn {
namespace {

using ui_test::LockRecorder;
using Values = std::vector<bool>;

class LoadingIndicatorTest : public ui_test::PersistentUiTest {
 protected:
  LockRecorder lock{LoadingIndicator::SCREEN_LOCK};
};

TEST_F(LoadingIndicatorTest, OneCompleteEndsAnyNumberOfRequestsOnTheSecondLateUpdate) {
  LoadingIndicator::Active();
  LoadingIndicator::Active();
  LoadingIndicator::Active();
  EXPECT_TRUE(LoadingIndicator::IsActive());
  Frame();
  LoadingIndicator::Complete();
  Frame();
  EXPECT_TRUE(LoadingIndicator::IsActive());
  Frame();
  EXPECT_FALSE(LoadingIndicator::IsActive());
  EXPECT_EQ(lock.values, (Values{true, false}));
  LoadingIndicator::Complete();  // without a request: nothing
  Frame(3);
  EXPECT_EQ(lock.values, (Values{true, false}));
}

TEST_F(LoadingIndicatorTest, ARequestRightAfterTheEndKeepsItOnWithoutASecondAnnouncement) {
  LoadingIndicator::Active();
  Frame();
  LoadingIndicator::Complete();
  Frame();
  LoadingIndicator::Active();
  Frame(5);
  EXPECT_TRUE(LoadingIndicator::IsActive());
  EXPECT_EQ(lock.values, (Values{true}));
}

TEST_F(LoadingIndicatorTest, ChannelTwoHoldsItUp) {
  LoadingIndicator::ActiveTwo();
  LoadingIndicator::Active();
  Frame();
  LoadingIndicator::Complete();
  Frame(4);
  EXPECT_TRUE(LoadingIndicator::IsActive());
  EXPECT_TRUE(LoadingIndicator::IsTwo());
  LoadingIndicator::CompleteTwo();
  Frame();
  EXPECT_TRUE(LoadingIndicator::IsActive());
  Frame();
  EXPECT_FALSE(LoadingIndicator::IsActive());
  EXPECT_EQ(lock.values, (Values{true, false}));
}

TEST_F(LoadingIndicatorTest, ASmoothRequestWaitsThenFadesIn) {
  using R = LoadingIndicator::RENDER;
  LoadingIndicator::ActiveWithSmooth();
  LoadingIndicator* li = LoadingIndicator::Instance();
  ASSERT_NE(li, nullptr);
  Frame(20);  // 1/3 s of game time at 60 frames a second
  EXPECT_EQ(li->RenderState(), R::Wait);
  EXPECT_FLOAT_EQ(li->CircleAlpha(), 0);
  Frame(20);
  EXPECT_EQ(li->RenderState(), R::FadeIn);
  EXPECT_GT(li->CircleAlpha(), 0);
  EXPECT_LT(li->CircleAlpha(), 1);
  Frame(30);
  EXPECT_EQ(li->RenderState(), R::Render);
  EXPECT_FLOAT_EQ(li->CircleAlpha(), 1);
}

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
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
}

TEST(WaitWithoutInstance, GivesNoHandle) {
  EXPECT_EQ(Wait::Active(1, true, {}), nullptr);
  EXPECT_FALSE(Wait::Stop(nullptr));
  EXPECT_FALSE(Wait::Complete(nullptr));
}

}  // namespace
}  // namespace gn
