/*
 * StagedJob makes the protected steps of AbstractAsyncHandler public and counts its hooks, so each
 * test plays both the job and its owner, on one thread and with no real work. StartJob wires the
 * two callbacks to a Calls record that a test can compare with the expected sequence. The tests
 * cover progress that does not fall, reporting through Update, the order from start to destroy,
 * and a Destroy made from a callback.
 */
#include "foundation/abstract_async_handler.h"

#include <gtest/gtest.h>

#include <vector>

namespace gn::Ext::Async {
namespace {

// A job whose steps the test drives.
class StagedJob : public AbstractAsyncHandler {
 public:
  struct Result : Output {
    int value = 0;
  };
  using AbstractAsyncHandler::Done;
  using AbstractAsyncHandler::GetSubProgress;
  using AbstractAsyncHandler::In;
  using AbstractAsyncHandler::OnCancelDone;
  using AbstractAsyncHandler::SetProgress;
  using AbstractAsyncHandler::SetSubProgress;
  using AbstractAsyncHandler::SetSubProgressRange;

  int starts = 0;
  int destroys = 0;

 protected:
  std::shared_ptr<Output> OnCreateOutput() override { return std::make_shared<Result>(); }
  void OnStart() override { ++starts; }
  void OnDestroy() override { ++destroys; }
};

struct Calls {
  std::vector<bool> results;
  std::vector<float> progress;
};

// The callbacks hold calls by reference, so it must outlive the job's last report. With no signal,
// a Cancel would only set the job's flag.
void StartJob(StagedJob& job, Calls& calls, std::shared_ptr<CancellableSignal> signal = nullptr) {
  auto input = std::make_shared<AbstractAsyncHandler::Input>();
  input->signal = std::move(signal);
  job.Start(
      input, [&calls](bool ok) { calls.results.push_back(ok); }, [&calls](float p) { calls.progress.push_back(p); });
}

TEST(AbstractAsyncHandler, ProgressThroughStages) {
  StagedJob job;
  Calls calls;
  StartJob(job, calls);
  // progress and sub are the values expected after the step. The first table runs through
  // SetProgress alone and reads neither op nor sub.
  struct Step {
    enum Op { Set, Range, Sub } op;
    float value;
    float progress;
    float sub;
  };
  std::vector<Step> steps = {
      {Step::Set, 0.5f, 0.5f, 0},
      {Step::Set, 0.3f, 0.5f, 0},  // never goes down
      {Step::Set, 2.0f, 1.0f, 0},  // clamped
  };
  for (const auto& s : steps) {
    job.SetProgress(s.value);
    EXPECT_FLOAT_EQ(job.Progress(), s.progress);
  }

  StagedJob staged;
  StartJob(staged, calls);
  staged.SetProgress(0.2f);
  // The second stage spans 0.4, so its fraction 0.25 gives 0.6 + 0.4 * 0.25 = 0.7. The end of the
  // last range is raised from 0.5 to the progress 0.7, so it has no width and its fraction reads
  // 0.
  std::vector<Step> stages = {
      {Step::Range, 0.6f, 0.2f, 0},     // stage 0.2 .. 0.6
      {Step::Sub, 0.5f, 0.4f, 0.5f},    //
      {Step::Sub, 1.0f, 0.6f, 1.0f},    // the stage is complete
      {Step::Range, 1.0f, 0.6f, 0},     // next stage 0.6 .. 1
      {Step::Sub, 0.25f, 0.7f, 0.25f},  //
      {Step::Sub, 0.1f, 0.7f, 0.25f},   // no step back within the stage
      {Step::Range, 0.5f, 0.7f, 0},     // a range ending behind the progress is empty
      {Step::Sub, 1.0f, 0.7f, 0},
  };
  for (const auto& s : stages) {
    if (s.op == Step::Range) staged.SetSubProgressRange(s.value);
    if (s.op == Step::Sub) staged.SetSubProgress(s.value);
    EXPECT_NEAR(staged.Progress(), s.progress, 1e-6);
    EXPECT_NEAR(staged.GetSubProgress(), s.sub, 1e-6);
  }
}

TEST(AbstractAsyncHandler, ProgressIsReportedOnceAfterEachChange) {
  StagedJob job;
  Calls calls;
  StartJob(job, calls);
  job.Update();  // nothing changed yet
  job.SetProgress(0.25f);
  EXPECT_TRUE(job.IsModifyProgress());
  job.Update();
  job.Update();
  job.SetProgress(0.1f);  // no change
  job.Update();
  // This 0.5 is not reported: Done raises the progress to 1 before its own Update, so the record
  // goes from 0.25 to 1.
  job.SetProgress(0.5f);
  job.Done();  // reports the final progress, then the result
  EXPECT_EQ(calls.progress, (std::vector<float>{0.25f, 1.0f}));
  EXPECT_EQ(calls.results, std::vector<bool>{true});
  EXPECT_TRUE(job.IsDone());
  EXPECT_FALSE(job.IsCanceled());
  EXPECT_EQ(job.In(), nullptr);
  ASSERT_NE(job.Out(), nullptr);  // the output stays readable
  EXPECT_EQ(job.starts, 1);
}

TEST(AbstractAsyncHandler, LifeCycle) {
  StagedJob job;
  Calls calls;
  EXPECT_FALSE(job.IsStarted());
  auto signal = CancellableSignal::Create();
  StartJob(job, calls, signal);
  EXPECT_TRUE(job.IsStarted());
  try {
    // The throw comes before Start stores anything, so the first signal and callbacks stay in use,
    // as the Cancel below shows.
    StartJob(job, calls);
    FAIL() << "a second start must fail";
  } catch (const InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "ABS_ASYNC_HANDLER_DUPLICATED_START_EXCEPT:StagedJob");
  }
  EXPECT_EQ(job.starts, 1);

  job.Destroy();  // not done yet: nothing
  EXPECT_FALSE(job.IsDestroyed());

  job.Cancel();
  EXPECT_TRUE(job.IsCanceled());
  EXPECT_TRUE(CancellableSignal::IsCanceled(signal));
  EXPECT_FALSE(job.IsDone());
  // OnCancelDone calls Destroy itself after the result, hence one destroy already and none from
  // the next call.
  job.OnCancelDone();  // the job noticed the signal
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_TRUE(job.IsDone());
  EXPECT_TRUE(job.IsDestroyed());
  EXPECT_EQ(job.destroys, 1);
  job.Destroy();
  EXPECT_EQ(job.destroys, 1);

  StagedJob finished;
  auto second = CancellableSignal::Create();
  StartJob(finished, calls, second);
  finished.Done();
  // Cancel returns before it sets the flag or reaches for the signal, so the second signal stays
  // untouched.
  finished.Cancel();  // after Done: nothing
  EXPECT_FALSE(finished.IsCanceled());
  EXPECT_FALSE(CancellableSignal::IsCanceled(second));
  EXPECT_THROW(finished.Done(), InvalidOperationException);
  finished.Destroy();
  EXPECT_TRUE(finished.IsDestroyed());
  EXPECT_EQ(finished.destroys, 1);
}

TEST(AbstractAsyncHandler, ACallbackMayDestroyItsJob) {
  StagedJob job;
  std::vector<float> seen;
  job.Start(
      std::make_shared<AbstractAsyncHandler::Input>(), [&](bool) { job.Destroy(); },
      [&](float p) {
        seen.push_back(p);
        if (p >= 1) job.Destroy();  // not done yet when the final progress is told: nothing
      });
  // The callback leaves the job alone at 0.5, so Update puts it back and Done can report 1 through
  // it.
  job.SetProgress(0.5f);
  job.Update();
  job.Done();
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_TRUE(job.IsDestroyed());
}

}  // namespace
}  // namespace gn::Ext::Async
