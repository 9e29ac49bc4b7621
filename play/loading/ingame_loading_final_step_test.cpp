// The last loading step on the manual clock (60 frames a second): the hold
// to the minimum duration, at least 0.2 s, the gauge's last leg, the client's
// hold and the wait for the stage start's answer.

#include "play/loading/ingame_loading_final_step.h"

#include <gtest/gtest.h>

#include "client/client.h"
#include "foundation/coroutine_task_manager.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/time/time.h"
#include "play/play_test_support.h"

namespace gn {
namespace {

class FinalStepTest : public playtest::PlayWorld {
 protected:
  void SetUp() override {
    PlayWorld::SetUp();
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
  }
  void TearDown() override {
    Client::instance().pause(false);
    PlayWorld::TearDown();
  }
  // Seconds of game time the step runs when it starts `late` seconds after
  // the set-up.
  float HeldSeconds(float late) {
    const float setUp = engine::Time::time();
    engine_->RunFrames(static_cast<int>(late * 60 + 0.5f));
    const float begin = engine::Time::time();
    progress_.SetupProgress(0.95f);
    auto task = CoroutineTaskManager::AddTask(
        IngameLoadingFinalStep::OnLoading_N_FinalCleanup(signal_, setUp, 4.0f, progress_, networkDone_));
    for (int i = 0; i < 1000 && !task.isDone(); ++i) engine_->RunFrames(1);
    EXPECT_TRUE(task.isDone());
    return engine::Time::time() - begin;
  }

  std::shared_ptr<Ext::Async::CancellableSignal> signal_ = Ext::Async::CancellableSignal::Create();
  IngameLoadingProgress progress_;
  bool networkDone_ = true;
};

TEST_F(FinalStepTest, HoldsToFourSecondsAfterTheSetUpAndAtLeastAFifth) {
  struct Row {
    float late, held;
  };
  // The hold, plus the frame after its end and the frame of the last wait.
  for (const Row& row : {Row{0, 4.0f}, Row{1, 3.0f}, Row{3.9f, 0.2f}, Row{4.5f, 0.2f}}) {
    SCOPED_TRACE(row.late);
    const float held = HeldSeconds(row.late);
    EXPECT_GE(held, row.held);
    EXPECT_LE(held, row.held + 3.5f / 60);
    EXPECT_FLOAT_EQ(progress_.Progress(), 0.95f);
  }
  EXPECT_FLOAT_EQ(IngameLoadingFinalStep::HoldLength(10, 9, 4), 3);
  EXPECT_FLOAT_EQ(IngameLoadingFinalStep::HoldLength(20, 9, 4), 0.2f);
}

TEST_F(FinalStepTest, WaitsForTheClientAndTheNetworkAndEndsWhenCancelled) {
  const float setUp = engine::Time::time();
  networkDone_ = false;
  auto task = CoroutineTaskManager::AddTask(
      IngameLoadingFinalStep::OnLoading_N_FinalCleanup(signal_, setUp, 0.0f, progress_, networkDone_));
  progress_.SetupProgress(1.0f);
  Client::instance().pause(true);
  engine_->RunFrames(30);
  EXPECT_FALSE(task.isDone());
  EXPECT_EQ(progress_.progressSubTask, 0.0f);  // held: no update
  Client::instance().pause(false);
  engine_->RunFrames(30);
  EXPECT_EQ(progress_.progressSubTask, 1.0f);
  EXPECT_FALSE(task.isDone());  // waiting for the stage start's answer
  networkDone_ = true;
  engine_->RunFrames(1);
  EXPECT_TRUE(task.isDone());

  task = CoroutineTaskManager::AddTask(
      IngameLoadingFinalStep::OnLoading_N_FinalCleanup(signal_, engine::Time::time(), 4.0f, progress_, networkDone_));
  engine_->RunFrames(2);
  Ext::Async::CancellableSignal::Cancel(signal_);
  engine_->RunFrames(1);
  EXPECT_TRUE(task.isDone());
}

}  // namespace
}  // namespace gn
