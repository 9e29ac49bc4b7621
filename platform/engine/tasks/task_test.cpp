/*
 * Runs frame tasks on a hand-stepped engine and checks when they resume, how they end and what
 * they allocate. Routines write "label@frame" strings into a journal or bump a counter, and the
 * tests compare these with exact values. The first step runs inside StartCoroutine, so a task
 * started before any frame begins in frame 0 and its first NextFrame ends in frame 1; the expected
 * numbers follow from that. Routines reach the test's locals through pointers or references, so
 * those locals have to outlive the frames that are run.
 */
#include "engine/tasks/task.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/test_support.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Has no behaviour of its own; it gives tasks an owner, which StartCoroutine requires to be alive
// and on an active object.
class Host : public ComponentOf<Host> {};

// Stamps the label with the frame current at the call, so "real.end" journaled in frame 6 becomes
// "real.end@6".
std::string At(const std::string& label) { return label + "@" + std::to_string(Time::frameCount()); }

// Brackets a wait with two journal entries. `make` is taken by value because a lambda's captures
// live in the closure, not in the coroutine frame: the copy in this frame keeps them alive while
// the sub-task is suspended.
Task Waiter(Journal* journal, std::string label, std::function<Task()> make) {
  journal->push_back(At(label + ".begin"));
  // The sub-task starts inline, so its wait is registered in the same frame as the ".begin" entry.
  co_await make();
  journal->push_back(At(label + ".end"));
}

struct WaitCase {
  const char* label;
  std::function<Task()> make;  // the wait, wrapped as a sub-task
  // The frame whose task pass must journal ".end"; resuming earlier or later fails the case.
  int expectedFrame;
};

TEST(Tasks, EachWaitResumesAtItsFrame) {
  Journal journal;
  ManualEngine run(60);
  bool flag = true;
  AsyncOperation load;
  TaskHandle other;
  SceneManager::RegisterScene("Target", [](Scene) {});
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  auto nested = []() -> Task { co_await NextFrame{}; };
  auto nextFrame = []() -> Task { co_await NextFrame{}; };
  auto seconds = []() -> Task { co_await WaitForSeconds(0.1f); };
  auto realtime = []() -> Task { co_await WaitForSecondsRealtime(0.1f); };
  auto waitWhile = [&flag]() -> Task { co_await WaitWhile([&flag] { return flag; }); };
  auto waitUntil = [&flag]() -> Task { co_await WaitUntil([&flag] { return !flag; }); };
  // `load` is an lvalue, so the wait holds a reference to it and polls that same object.
  auto operation = [&load]() -> Task { co_await load; };
  auto pointer = [&load]() -> Task {
    // The copy is made when the routine runs, by which time `load` has been assigned; made
    // earlier, it would copy the default-constructed operation.
    auto shared = std::make_shared<AsyncOperation>(load);
    co_await shared;
  };
  auto handle = [&other]() -> Task { co_await other; };
  auto twoFrames = []() -> Task {
    co_await NextFrame{};
    co_await NextFrame{};
  };

  Engine::RunFrame();  // the tasks start between frames 1 and 2
  load = SceneManager::LoadSceneAsync("Target", LoadSceneMode::Additive);
  // Must precede the waiters: an empty handle reads as done, so the "handle" case would end in
  // frame 1. Started in frame 1, this task steps in frames 2 and 3 and ends in the latter.
  other = host->StartCoroutine(twoFrames());
  const WaitCase cases[] = {
      // 6 steps of 1/60 s make 0.1 s.
      {"seconds", seconds, 7},
      {"realtime", realtime, 7},
      {"next frame", nextFrame, 2},
      {"while", waitWhile, 4},
      {"until", waitUntil, 4},
      // Ready at the end of frame 2, done at the end of frame 3.
      {"operation", operation, 4},
      {"operation by pointer", pointer, 4},
      {"handle", handle, 3},
      {"nested", nested, 2},
  };
  for (auto& c : cases) host->StartCoroutine(Waiter(&journal, c.label, c.make));
  // Every wait must have begun in frame 1, or the expected end frames would be counted from the
  // wrong start.
  for (auto& c : cases) EXPECT_NE(std::find(journal.begin(), journal.end(), std::string(c.label) + ".begin@1"), journal.end());
  journal.clear();
  for (int frame = 2; frame <= 8; ++frame) {
    // Added just before frame 4 runs, so the flag is still true in frame 3's poll and false by
    // frame 4's task pass, where both predicate waits end.
    if (frame == 4) Engine::AddFrameHook(FramePhase::Early, [&flag] { flag = false; });
    Engine::RunFrame();
  }
  for (auto& c : cases)
    EXPECT_NE(std::find(journal.begin(), journal.end(), std::string(c.label) + ".end@" + std::to_string(c.expectedFrame)),
              journal.end())
        << c.label << " in " << ::testing::PrintToString(journal);
}

// At half time scale a frame of 1/60 s adds only 1/120 s of game time, so 0.1 s takes 12 frames on
// the scaled clock and 6 on the real one. Comparing the whole journal also fixes the order of the
// entries.
TEST(Tasks, TimeWaitsFollowTheirClock) {
  Journal journal;
  ManualEngine run(60);
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  Time::SetTimeScale(0.5f);
  auto scaled = []() -> Task { co_await WaitForSeconds(0.1f); };
  auto real = []() -> Task { co_await WaitForSecondsRealtime(0.1f); };
  host->StartCoroutine(Waiter(&journal, "scaled", scaled));
  host->StartCoroutine(Waiter(&journal, "real", real));
  Engine::RunFrames(14);
  EXPECT_EQ(journal, (Journal{"scaled.begin@0", "real.begin@0", "real.end@6", "scaled.end@12"}));
}

// A task that waits on another task's handle, in every way the awaited task
// can end. Each case journals when the awaited task ends and when the waiter
// resumes; the waiter starts the awaited task itself, so it sits before it in
// the task list and a poll alone would see the end only a frame later.
struct HandleWaitCase {
  const char* what;
  int awaitedSteps;                            // steps the awaited task takes (1: ends inside its start)
  std::function<void(Host*, TaskHandle&)> stopAwaitedAtFrame2;  // run in frame 2's update, or null
  bool stopWaiterAtFrame2;
  Journal expected;
};

// Runs a callback in frame 2's Update, ahead of that frame's task pass, so a stop made here
// happens outside any task's step.
class FrameHook : public ComponentOf<FrameHook> {
 public:
  void Update() override {
    if (Time::frameCount() == 2 && onFrame2) onFrame2();
  }
  std::function<void()> onFrame2;
};

// The first step needs no wait, hence the loop from 1: with steps = 3 it awaits twice, and a start
// in frame 1 gives the last step in frame 3.
Task Steps(Journal* journal, std::string label, int steps) {
  for (int i = 1; i < steps; ++i) co_await NextFrame{};
  journal->push_back(At(label + ".last step"));
}

Task StartsAndWaits(Host* host, Journal* journal, int steps, TaskHandle* awaited) {
  // Puts the start of the awaited task inside frame 1's task pass, where it is appended behind
  // this waiter in the scheduler's list.
  co_await NextFrame{};
  *awaited = host->StartCoroutine(Steps(journal, "awaited", steps));
  // If the task ended inside its start, await_ready is already true and the routine goes on
  // without suspending. Otherwise the wait marks the task as awaited, so that its end triggers a
  // wake.
  co_await *awaited;
  journal->push_back(At("waiter.resumed"));
  co_await NextFrame{};
  // Shows that a woken waiter is back on the normal schedule: a NextFrame awaited after a wake in
  // frame 3 ends in frame 4, not in the same pass.
  journal->push_back(At("waiter.next"));
}

TEST(Tasks, AWaiterOnAHandleResumesInTheFrameTheAwaitedTaskEnds) {
  const HandleWaitCase cases[] = {
      {"ends in a later frame", 3, nullptr, false,
       {"awaited.last step@3", "waiter.resumed@3", "waiter.next@4"}},
      {"already over when awaited", 1, nullptr, false,
       {"awaited.last step@1", "waiter.resumed@1", "waiter.next@2"}},
      {"stopped before the task pass", 5, [](Host* h, TaskHandle& t) { h->StopCoroutine(t); }, false,
       {"waiter.resumed@2", "waiter.next@3"}},
      {"waiter stopped while waiting", 3, nullptr, true, {"awaited.last step@3"}},
  };
  for (const auto& c : cases) {
    Journal journal;
    ManualEngine run;
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    auto* hook = GameObject::Create("Hook")->AddComponent<FrameHook>();
    TaskHandle awaited;
    TaskHandle waiter = host->StartCoroutine(StartsAndWaits(host, &journal, c.awaitedSteps, &awaited));
    // The callback captures by reference; `awaited` is empty at this point and is filled in during
    // frame 1, before the callback uses it.
    hook->onFrame2 = [&] {
      if (c.stopAwaitedAtFrame2) c.stopAwaitedAtFrame2(host, awaited);
      if (c.stopWaiterAtFrame2) host->StopCoroutine(waiter);
    };
    Engine::RunFrames(6);
    EXPECT_EQ(journal, c.expected) << c.what;
  }
}

TEST(Tasks, AWaiterOnATaskStoppedInTheTaskPassResumesInThatPass) {
  Journal journal;
  ManualEngine run;
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  TaskHandle awaited;
  // Ten steps would end only in frame 10, well past the four frames run, so only the stop can
  // release the waiter.
  host->StartCoroutine(StartsAndWaits(host, &journal, 10, &awaited));
  // Started after the waiter, so it steps after it in the pass.
  auto stopper = [](Host* host, TaskHandle* awaited) -> Task {
    co_await NextFrame{};
    co_await NextFrame{};
    // In frame 2 the waiter has already been polled when this runs. The awaited task is not on the
    // call stack, so it finishes at once, and the wake after this step resumes the waiter in the
    // same pass.
    host->StopCoroutine(*awaited);
  };
  host->StartCoroutine(stopper(host, &awaited));
  Engine::RunFrames(4);
  EXPECT_EQ(journal, (Journal{"waiter.resumed@2", "waiter.next@3"}));
}

// The list order is link3, link2, link1, leaf, the reverse of the order in which they end. When
// the leaf ends, one sweep over the waiters can release only link1, whose end sets the wake flag
// again; repeated sweeps then release link2 and link3, all in frame 2.
TEST(Tasks, AChainOfWaitersAllResumeInTheFrameTheLastTaskEnds) {
  Journal journal;
  ManualEngine run;
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  // Each link starts the next and waits on it; the innermost ends in frame 2.
  struct Link {
    static Task Run(Host* host, Journal* journal, int depth) {
      if (depth == 0) {
        co_await NextFrame{};
        co_await NextFrame{};
        journal->push_back(At("leaf.end"));
        co_return;
      }
      // The start runs the next link's first step before returning, so the whole chain down to the
      // leaf exists before the outermost StartCoroutine call returns.
      co_await host->StartCoroutine(Run(host, journal, depth - 1));
      journal->push_back(At("link" + std::to_string(depth) + ".resumed"));
    }
  };
  host->StartCoroutine(Link::Run(host, &journal, 3));
  Engine::RunFrames(3);
  EXPECT_EQ(journal, (Journal{"leaf.end@2", "link1.resumed@2", "link2.resumed@2", "link3.resumed@2"}));
}

class Stepper : public ComponentOf<Stepper> {
 public:
  void Update() override { journal->push_back(At("update")); }
  void LateUpdate() override { journal->push_back(At("late")); }
  Journal* journal = nullptr;
};

// The first EndOfFrame is awaited in the task pass and ends in the same frame. The second is
// awaited inside the end-of-frame pass, so it is tagged for the following pass and ends in frame
// 2.
Task FrameSteps(Journal* journal) {
  co_await NextFrame{};
  journal->push_back(At("task"));
  co_await EndOfFrame{};
  journal->push_back(At("end of frame"));
  co_await EndOfFrame{};
  journal->push_back(At("next end of frame"));
}

TEST(Tasks, TaskPassesSitBetweenUpdateAndLateUpdateAndAfterRendering) {
  Journal journal;
  ManualEngine run;
  auto* stepper = GameObject::Create("S")->AddComponent<Stepper>();
  // Must be set before a frame runs, since Update and LateUpdate write through the pointer
  // unchecked.
  stepper->journal = &journal;
  Engine::AddFrameHook(FramePhase::Render, [&] { journal.push_back(At("render")); });
  stepper->StartCoroutine(FrameSteps(&journal));
  Engine::RunFrames(2);
  EXPECT_EQ(journal, (Journal{"update@1", "task@1", "late@1", "render@1", "end of frame@1", "update@2", "late@2",
                              "render@2", "next end of frame@2"}));
}

// Counts its steps into `*steps`: 1 after the start, then one more per frame. Steps are numbered
// from 1, so failAt = 0 never throws.
Task Counting(int* steps, int failAt) {
  for (int step = 1;; ++step) {
    *steps = step;
    if (step == failAt) throw std::runtime_error("step " + std::to_string(step) + " failed");
    co_await NextFrame{};
  }
}

TEST(Tasks, FirstStepRunsInsideTheStartAndItsFailureReachesTheCaller) {
  Journal journal;
  ManualEngine run;
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  int steps = 0;
  TaskHandle handle = host->StartCoroutine(Counting(&steps, 0));
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(handle.IsRunning());
  Engine::RunFrame();
  EXPECT_EQ(steps, 2);

  auto immediate = []() -> Task { co_return; };
  TaskHandle ended = host->StartCoroutine(immediate());
  // A handle converts to true because something was started, even though the task is already over;
  // only a handle for which nothing started converts to false.
  EXPECT_TRUE(ended);
  EXPECT_TRUE(ended.isDone());

  int failing = 0;
  EXPECT_THROW(host->StartCoroutine(Counting(&failing, 1)), std::runtime_error);
  EXPECT_THROW(host->StartCoroutine(Task()), std::invalid_argument);
}

TEST(Tasks, FailureInALaterStepEndsThatTaskAloneWithOneExceptionRecord) {
  Journal journal;
  ManualEngine run;
  test::LogCollector log;
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  int failing = 0, healthy = 0;
  // Step 1 runs in the start, step 2 in frame 1 and step 3, which throws, in frame 2. The healthy
  // task takes its start plus four frames, 5 steps.
  TaskHandle bad = host->StartCoroutine(Counting(&failing, 3));
  TaskHandle good = host->StartCoroutine(Counting(&healthy, 0));
  Engine::RunFrames(4);
  EXPECT_EQ(failing, 3);
  EXPECT_TRUE(bad.isDone());
  EXPECT_EQ(healthy, 5);
  EXPECT_TRUE(good.IsRunning());
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].type, LogType::Exception);
  EXPECT_NE(log.records[0].text.find("step 3 failed"), std::string::npos);
  EXPECT_FALSE(log.records[0].trace.empty());
}

// The inner exception is stored in the sub-routine's promise, control returns to the parent, and
// the await rethrows it there. The outer routine catches it, so its task ends normally.
TEST(Tasks, NestedFailureIsThrownAtTheAwait) {
  Journal journal;
  ManualEngine run;
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  std::string caught;
  auto inner = []() -> Task {
    co_await NextFrame{};
    throw std::runtime_error("inner failed");
  };
  auto outer = [](std::function<Task()> make, std::string* caught) -> Task {
    try {
      co_await make();
    } catch (const std::exception& e) {
      *caught = e.what();
    }
  };
  TaskHandle handle = host->StartCoroutine(outer(inner, &caught));
  Engine::RunFrame();
  EXPECT_EQ(caught, "inner failed");
  EXPECT_TRUE(handle.isDone());
}

struct StopCase {
  const char* what;
  std::function<void(Host*, GameObject*, TaskHandle&)> stop;
  bool keepsRunning;
};

TEST(Tasks, StoppedTaskNeverResumes) {
  const StopCase cases[] = {
      {"StopCoroutine", [](Host* h, GameObject*, TaskHandle& t) { h->StopCoroutine(t); h->StopCoroutine(t); }, false},
      {"StopAllCoroutines", [](Host* h, GameObject*, TaskHandle&) { h->StopAllCoroutines(); }, false},
      {"object deactivated", [](Host*, GameObject* o, TaskHandle&) { o->SetActive(false); o->SetActive(true); }, false},
      {"object destroyed", [](Host*, GameObject* o, TaskHandle&) { Object::Destroy(o); }, false},
      {"parent deactivated", [](Host*, GameObject* o, TaskHandle&) { o->transform()->parent()->gameObject()->SetActive(false); }, false},
      {"component disabled", [](Host* h, GameObject*, TaskHandle&) { h->SetEnabled(false); }, true},
  };
  for (const auto& c : cases) {
    Journal journal;
    ManualEngine run;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* object = GameObject::Create("Obj", parent->transform());
    Host* host = object->AddComponent<Host>();
    int steps = 0;
    TaskHandle handle = host->StartCoroutine(Counting(&steps, 0));
    Engine::RunFrame();
    c.stop(host, object, handle);
    // Checked before another frame runs: a stop from outside a step takes effect at once, not at
    // the next pass.
    EXPECT_EQ(handle.isDone(), !c.keepsRunning) << c.what;
    Engine::RunFrames(3);
    // Two steps are done when the stop is made, one in the start and one in frame 1; three more
    // frames bring a surviving task to 5.
    EXPECT_EQ(steps, c.keepsRunning ? 5 : 2) << c.what;
  }
}

TEST(Tasks, TaskStoppingItselfEndsAfterItsStep) {
  Journal journal;
  ManualEngine run;
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  TaskHandle self;
  int after = 0;
  auto routine = [](Host* host, TaskHandle* self, int* after) -> Task {
    // Needed because `self` is assigned only after StartCoroutine returns; in the first step the
    // handle would still be empty and the stop would do nothing.
    co_await NextFrame{};
    // The task is on the call stack, so this only marks it stopped. Its frame is destroyed once
    // the step has suspended at the next wait.
    host->StopCoroutine(*self);
    *after += 1;  // the step goes on to its next wait
    co_await NextFrame{};
    *after += 100;
  };
  self = host->StartCoroutine(routine(host, &self, &after));
  Engine::RunFrames(3);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(self.isDone());
}

TEST(Tasks, InactiveObjectStartsNothing) {
  Journal journal;
  ManualEngine run;
  test::LogCollector log;
  GameObject* object = GameObject::Create("Off");
  Host* host = object->AddComponent<Host>();
  object->SetActive(false);
  int steps = 0;
  TaskHandle handle = host->StartCoroutine(Counting(&steps, 0));
  EXPECT_FALSE(handle);
  EXPECT_TRUE(handle.isDone());
  // A routine is created suspended, so calling Counting runs none of its body; the refused task is
  // destroyed without a step.
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST(Tasks, WaitingTasksAllocateNothingPerFrame) {
  Journal journal;
  ManualEngine run;
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  auto looping = []() -> Task {
    for (;;) {
      co_await NextFrame{};
      co_await EndOfFrame{};
    }
  };
  int steps = 0;
  host->StartCoroutine(looping());
  TaskHandle counting = host->StartCoroutine(Counting(&steps, 0));
  host->StartCoroutine([]() -> Task { co_await WaitForSeconds(100); }());
  host->StartCoroutine([](TaskHandle other) -> Task { co_await other; }(counting));
  Engine::RunFrames(2);  // warm up
  // Created after the starts and the warm-up, so the coroutine frames and task states allocated
  // there are not counted.
  test::AllocationCounter counter;
  Engine::RunFrames(20);
  EXPECT_EQ(counter.Count(), 0);
  // One step in the start plus 2 + 20 frames makes 23, proof that the tasks were really stepping
  // while nothing was allocated.
  EXPECT_EQ(steps, 23);
}

}  // namespace
}  // namespace engine
