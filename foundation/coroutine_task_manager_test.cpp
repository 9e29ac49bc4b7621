/*
 * Drives the task host with a manually stepped engine and compares what small coroutines write to
 * a journal. A routine notes its first step inside AddTask and later ones during RunFrames, so the
 * journal shows when a task ran, in what order tasks resumed and whether a stopped one stayed
 * silent. The fixture creates no host: a test that needs one calls MakeHost, directly or from a
 * scene's builder. Tests on failures also collect the log records and check their number and type.
 */
#include "foundation/coroutine_task_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/test_support.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

namespace gn {
namespace {

using engine::LogType;
using Journal = std::vector<std::string>;

// Notes "<name>.<step>" at each step, waiting one frame between steps.
engine::Task Steps(Journal* journal, std::string name, int steps) {
  // No wait follows the last step, so the task ends in the same resume that notes it: with 3
  // steps, AddTask runs the first and two frames finish the rest. The name is taken by value
  // because the coroutine reads it after the caller's temporary is gone.
  for (int i = 1; i <= steps; ++i) {
    journal->push_back(name + "." + std::to_string(i));
    if (i < steps) co_await engine::NextFrame{};
  }
}

// Holds its own copy of the handle, since the wait outlasts the call that started it.
engine::Task WaitFor(Journal* journal, engine::TaskHandle other) {
  journal->push_back("waiter.start");
  co_await other;
  journal->push_back("waiter.resumed");
}

// Has no end but the throw. With step 1 it fails inside AddTask before noting anything; with step
// 2 it notes "fail.1", waits a frame and fails in the engine's task pass.
engine::Task FailAt(Journal* journal, int step) {
  for (int i = 1;; ++i) {
    if (i == step) throw std::runtime_error("step failed");
    journal->push_back("fail." + std::to_string(i));
    co_await engine::NextFrame{};
  }
}

// Empties the journal as it hands it over, so the next expectation covers only the steps written
// since.
Journal Take(Journal& journal) {
  Journal out;
  out.swap(journal);
  return out;
}

class CoroutineTaskManagerTest : public ::testing::Test {
 protected:
  engine::test::LogCollector quiet_;  // keeps the console free of expected records
  // Static so that scene builders, which capture nothing, can call it.
  static CoroutineTaskManager* MakeHost(const std::string& name = "Startup") {
    return engine::GameObject::Create(name)->AddComponent<CoroutineTaskManager>();
  }

  // Declared after quiet_, so it is destroyed first and records written while it shuts down still
  // have a collector.
  engine::ManualEngine engine_;
  Journal journal;
};

// Goes through three refusals: no host yet, a host whose object is inactive, and a destroyed host.
// None may run a routine or write a record.
TEST_F(CoroutineTaskManagerTest, NoLiveHostStartsNothing) {
  engine::test::LogCollector log;
  EXPECT_FALSE(CoroutineTaskManager::Singleton());
  EXPECT_FALSE(CoroutineTaskManager::AddTask(Steps(&journal, "a", 2)));
  CoroutineTaskManager::RemoveTask({});  // no host: not even a record
  CoroutineTaskManager::ClearTasks();

  CoroutineTaskManager* host = MakeHost();
  EXPECT_EQ(CoroutineTaskManager::Singleton().get(), host);
  host->gameObject()->SetActive(false);  // inactive itself
  EXPECT_FALSE(CoroutineTaskManager::AddTask(Steps(&journal, "b", 2)));

  // Active again, so that the next refusal can only come from the destruction.
  host->gameObject()->SetActive(true);
  engine::Object::Destroy(host->gameObject());
  EXPECT_FALSE(CoroutineTaskManager::Singleton());
  EXPECT_FALSE(CoroutineTaskManager::AddTask(Steps(&journal, "c", 2)));
  // Shows that the refused routines were not put off to a later frame either.
  engine_.RunFrames(2);
  EXPECT_EQ(journal, Journal{});
  EXPECT_TRUE(log.records.empty());
}

TEST_F(CoroutineTaskManagerTest, TheFirstStepRunsInsideAddTask) {
  MakeHost();
  engine::TaskHandle handle = CoroutineTaskManager::AddTask(Steps(&journal, "a", 3));
  ASSERT_TRUE(handle);
  EXPECT_EQ(Take(journal), Journal{"a.1"});
  EXPECT_FALSE(handle.isDone());
  engine_.RunFrames(1);
  EXPECT_EQ(Take(journal), Journal{"a.2"});
  engine_.RunFrames(1);
  EXPECT_EQ(Take(journal), Journal{"a.3"});
  EXPECT_TRUE(handle.isDone());

  engine::TaskHandle once = CoroutineTaskManager::AddTask(Steps(&journal, "once", 1));
  EXPECT_TRUE(once);
  EXPECT_TRUE(once.isDone());  // over when AddTask returns
}

TEST_F(CoroutineTaskManagerTest, ATaskWaitsForAnotherTasksHandle) {
  MakeHost();
  // Started before the waiter on purpose: in the second frame its end is then already known when
  // the waiter's turn comes.
  engine::TaskHandle worker = CoroutineTaskManager::AddTask(Steps(&journal, "worker", 3));
  CoroutineTaskManager::AddTask(WaitFor(&journal, worker));
  EXPECT_EQ(Take(journal), (Journal{"worker.1", "waiter.start"}));
  engine_.RunFrames(1);
  EXPECT_EQ(Take(journal), Journal{"worker.2"});
  engine_.RunFrames(1);
  // Tasks resume in the order they were started: the waiter is polled after
  // the worker has ended in the same pass.
  EXPECT_EQ(Take(journal), (Journal{"worker.3", "waiter.resumed"}));
}

TEST_F(CoroutineTaskManagerTest, RemoveTaskStopsForGood) {
  MakeHost();
  engine::test::LogCollector log;
  engine::TaskHandle handle = CoroutineTaskManager::AddTask(Steps(&journal, "a", 3));
  engine::TaskHandle other = CoroutineTaskManager::AddTask(Steps(&journal, "b", 3));
  engine::TaskHandle ended = CoroutineTaskManager::AddTask(Steps(&journal, "c", 1));
  CoroutineTaskManager::RemoveTask(handle);
  CoroutineTaskManager::RemoveTask(handle);  // again: nothing more
  CoroutineTaskManager::RemoveTask(ended);   // already over: nothing
  EXPECT_TRUE(handle.isDone());
  engine_.RunFrames(3);
  // All three first steps ran inside AddTask. The two frames after that bring b.2 and b.3, and the
  // third has nothing to resume.
  EXPECT_EQ(journal, (Journal{"a.1", "b.1", "c.1", "b.2", "b.3"}));
  EXPECT_TRUE(log.records.empty());
}

TEST_F(CoroutineTaskManagerTest, FailuresAtStartAreAWarningThenAnError) {
  MakeHost();
  // Started before the failing calls to show that they leave a healthy task alone.
  engine::TaskHandle running = CoroutineTaskManager::AddTask(Steps(&journal, "a", 2));
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string error;
  };
  std::vector<Case> cases = {
      {"no handle", [] { CoroutineTaskManager::RemoveTask({}); },
       "VINTRE: std::invalid_argument: RemoveTask: the handle is absent"},
      {"no routine", [] { EXPECT_FALSE(CoroutineTaskManager::AddTask(engine::Task())); },
       "VINTRE: std::invalid_argument: AddTask: the routine is absent"},
      {"first step throws", [&] { EXPECT_FALSE(CoroutineTaskManager::AddTask(FailAt(&journal, 1))); },
       "VINTRE: std::runtime_error: step failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh collector for each case, so the count of 2 covers that call alone.
    engine::test::LogCollector log;
    c.call();
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.records[0].type, LogType::Warning);
    // The trace's text depends on the build and the call path, so only the prefix and the presence
    // of something after it are checked.
    EXPECT_TRUE(log.records[0].text.starts_with("VINTRE: "));
    EXPECT_GT(log.records[0].text.size(), std::string("VINTRE: ").size());  // the trace
    EXPECT_EQ(log.records[1].type, LogType::Error);
    EXPECT_EQ(log.records[1].text, c.error);
  }
  engine_.RunFrames(1);
  EXPECT_EQ(journal, (Journal{"a.1", "a.2"}));  // the running task was not touched
  EXPECT_TRUE(running.isDone());
}

TEST_F(CoroutineTaskManagerTest, ALaterFailureEndsThatTaskAlone) {
  MakeHost();
  engine::test::LogCollector log;
  // The throw comes after the first wait, outside AddTask's try block. It is therefore a single
  // Exception record, not the warning and error pair.
  CoroutineTaskManager::AddTask(FailAt(&journal, 2));
  CoroutineTaskManager::AddTask(Steps(&journal, "b", 3));
  engine_.RunFrames(3);
  EXPECT_EQ(journal, (Journal{"fail.1", "b.1", "b.2", "b.3"}));
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].type, LogType::Exception);
}

TEST_F(CoroutineTaskManagerTest, TasksOutliveSceneSwitchesButNotTheirHost) {
  engine::SceneManager::RegisterScene("FirstScene", [](engine::Scene) { MakeHost(); });
  engine::SceneManager::RegisterScene("LobbyScene", [](engine::Scene) { engine::GameObject::Create("LobbyScene"); });
  engine::SceneManager::LoadScene("FirstScene");
  ASSERT_TRUE(CoroutineTaskManager::Singleton());
  CoroutineTaskManager::AddTask(Steps(&journal, "a", 4));
  engine::SceneManager::LoadScene("LobbyScene");
  engine_.RunFrames(1);
  EXPECT_EQ(Take(journal), (Journal{"a.1", "a.2"}));
  ASSERT_TRUE(CoroutineTaskManager::Singleton());

  // Destroying the host's object ends its tasks; the next host takes over.
  engine::Object::Destroy(CoroutineTaskManager::Singleton()->gameObject());
  // Steps a.3 and a.4 would fall due in these two frames; the empty journal shows that the task
  // ended with its host.
  engine_.RunFrames(2);
  EXPECT_EQ(journal, Journal{});
  CoroutineTaskManager* next = MakeHost("Startup2");
  EXPECT_EQ(CoroutineTaskManager::Singleton().get(), next);
  CoroutineTaskManager::AddTask(Steps(&journal, "n", 2));
  // n.1 was already written inside AddTask, so clearing can only hold back n.2.
  CoroutineTaskManager::ClearTasks();
  engine_.RunFrames(1);
  EXPECT_EQ(journal, Journal{"n.1"});
}

TEST_F(CoroutineTaskManagerTest, ALaterHostReplacesTheEarlier) {
  CoroutineTaskManager* first = MakeHost("first");
  CoroutineTaskManager* second = MakeHost("second");
  EXPECT_EQ(CoroutineTaskManager::Singleton().get(), second);
  // The first host's OnDestroy resets the stored Ref only if it reads as absent; here it refers to
  // the live second host.
  engine::Object::Destroy(first->gameObject());  // not the Singleton: it stays
  engine_.RunFrames(1);
  EXPECT_EQ(CoroutineTaskManager::Singleton().get(), second);
}

// Pins the numeric values, so reordering the enumerators or inserting one between them fails here.
TEST(CoroutineTaskManagerState, Values) {
  EXPECT_EQ(static_cast<int32_t>(CoroutineTaskManager::STATE::Sleep), 0);
  EXPECT_EQ(static_cast<int32_t>(CoroutineTaskManager::STATE::Wait), 1);
  EXPECT_EQ(static_cast<int32_t>(CoroutineTaskManager::STATE::Run), 2);
}

}  // namespace
}  // namespace gn
