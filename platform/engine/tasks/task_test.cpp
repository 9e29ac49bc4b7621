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

class Host : public ComponentOf<Host> {};

std::string At(const std::string& label) { return label + "@" + std::to_string(Time::frameCount()); }

Task Waiter(Journal* journal, std::string label, std::function<Task()> make) {
  journal->push_back(At(label + ".begin"));
  co_await make();
  journal->push_back(At(label + ".end"));
}

struct WaitCase {
  const char* label;
  std::function<Task()> make;  // the wait, wrapped as a sub-task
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
  auto operation = [&load]() -> Task { co_await load; };
  auto pointer = [&load]() -> Task {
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
  for (auto& c : cases) EXPECT_NE(std::find(journal.begin(), journal.end(), std::string(c.label) + ".begin@1"), journal.end());
  journal.clear();
  for (int frame = 2; frame <= 8; ++frame) {
    if (frame == 4) Engine::AddFrameHook(FramePhase::Early, [&flag] { flag = false; });
    Engine::RunFrame();
  }
  for (auto& c : cases)
    EXPECT_NE(std::find(journal.begin(), journal.end(), std::string(c.label) + ".end@" + std::to_string(c.expectedFrame)),
              journal.end())
        << c.label << " in " << ::testing::PrintToString(journal);
}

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

class Stepper : public ComponentOf<Stepper> {
 public:
  void Update() override { journal->push_back(At("update")); }
  void LateUpdate() override { journal->push_back(At("late")); }
  Journal* journal = nullptr;
};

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
  stepper->journal = &journal;
  Engine::AddFrameHook(FramePhase::Render, [&] { journal.push_back(At("render")); });
  stepper->StartCoroutine(FrameSteps(&journal));
  Engine::RunFrames(2);
  EXPECT_EQ(journal, (Journal{"update@1", "task@1", "late@1", "render@1", "end of frame@1", "update@2", "late@2",
                              "render@2", "next end of frame@2"}));
}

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
    EXPECT_EQ(handle.isDone(), !c.keepsRunning) << c.what;
    Engine::RunFrames(3);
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
    co_await NextFrame{};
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
  host->StartCoroutine(Counting(&steps, 0));
  host->StartCoroutine([]() -> Task { co_await WaitForSeconds(100); }());
  Engine::RunFrames(2);  // warm up
  test::AllocationCounter counter;
  Engine::RunFrames(20);
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(steps, 23);
}

}  // namespace
}  // namespace engine
