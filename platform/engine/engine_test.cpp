/*
 * Runs whole frames on the manual clock and checks what came out: the order of entries in a
 * journal, call counts, logged exceptions and the values of Time. Each ManualEngine starts the
 * engine and shuts it down at the end of its scope, so results of a shutdown are checked after
 * that scope closes. No test waits for real time.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/test_support.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

TEST(FrameDriver, PhasesRunInFrameOrder) {
  Journal journal;
  ManualEngine run;
  GameObject::Create("Obj")->AddComponent<test::Recorder>(&journal, "c");
  test::Take(journal);
  // Registered in nearly the reverse of the order they must run in, so only sorting by phase and
  // order can give the expected journal.
  Engine::AddFrameHook(FramePhase::End, [&] { journal.push_back("end"); });
  Engine::AddFrameHook(FramePhase::Render, [&] { journal.push_back("render"); });
  Engine::AddFrameHook(FramePhase::Early, [&] { journal.push_back("early.late"); }, 10);
  Engine::AddFrameHook(FramePhase::Early, [&] { journal.push_back("early"); });
  Engine::RunFrame();
  EXPECT_EQ(journal, (Journal{"early", "early.late", "c.Start", "c.Update", "c.LateUpdate", "render", "end"}));
}

TEST(FrameDriver, RemovedHookStopsAndFailingHookIsLogged) {
  ManualEngine run;
  test::LogCollector log;
  int calls = 0;
  Engine::HookId id = Engine::AddFrameHook(FramePhase::Early, [&] { ++calls; });
  Engine::AddFrameHook(FramePhase::Early, [] { throw std::logic_error("hook failed"); });
  Engine::RunFrame();
  Engine::RemoveFrameHook(id);
  Engine::RunFrame();
  EXPECT_EQ(calls, 1);
  // The throwing hook stays registered and fails in both frames, while the removed one ran in the
  // first only.
  EXPECT_EQ(log.Count(LogType::Exception), 2);
}

TEST(FrameDriver, ShutdownDestroysEverythingWithHooksAndClearsFrameHooks) {
  Journal journal;
  int calls = 0;
  {
    ManualEngine run;
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<test::Recorder>(&journal, "kept");
    Object::DontDestroyOnLoad(kept);
    Engine::AddFrameHook(FramePhase::Early, [&] { ++calls; });
    Engine::AddShutdownHook([&] { journal.push_back("shutdown hook"); });
    // Clears the entries made so far, so the journal compared below holds just what the end of the
    // scope adds.
    test::Take(journal);
  }
  EXPECT_EQ(journal, (Journal{"shutdown hook", "kept.OnDisable", "kept.OnDestroy"}));
  ManualEngine again;
  Engine::RunFrame();
  // The first engine ran no frame, so a count above 0 would mean its hook had outlived the
  // shutdown.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(GameObject::Find("Kept"), nullptr);
}

class PauseListener : public ComponentOf<PauseListener> {
 public:
  void OnApplicationPause(bool paused) override { notices.push_back(paused); }
  std::vector<bool> notices;
};

TEST(FrameDriver, ApplicationNoticesReachActiveComponentsOnly) {
  ManualEngine run;
  auto* on = GameObject::Create("On")->AddComponent<PauseListener>();
  GameObject* offObject = GameObject::Create("Off");
  auto* off = offObject->AddComponent<PauseListener>();
  // The component itself stays enabled; its inactive object alone must keep the notices away.
  offObject->SetActive(false);
  Engine::SendApplicationPause(true);
  Engine::SendApplicationPause(false);
  EXPECT_EQ(on->notices, (std::vector<bool>{true, false}));
  EXPECT_TRUE(off->notices.empty());
}

TEST(Time, FramesStepTheManualClockAtTheTargetRate) {
  // 50 frames a second make a step of 1/50 = 0.02 s, so the five frames below reach 0.1 s.
  ManualEngine run(50);
  EXPECT_EQ(Time::frameCount(), 0);
  Engine::RunFrame();
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
  Engine::RunFrames(4);
  EXPECT_EQ(Time::frameCount(), 5);
  EXPECT_NEAR(Time::time(), 0.1f, 1e-6f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.1f, 1e-6f);
  EXPECT_NEAR(Time::smoothDeltaTime(), 0.02f, 1e-6f);

  // Scaled time follows the time scale; unscaled time does not.
  Time::SetTimeScale(0.5f);
  // The frame lasts 0.02 s unscaled and 0.01 s at half speed: time goes from 0.1 to 0.11,
  // unscaledTime from 0.1 to 0.12.
  Engine::RunFrame();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
  EXPECT_NEAR(Time::time(), 0.11f, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime(), 0.12f, 1e-6f);

  // A long stall (a test stepping the clock itself) is clamped for the
  // scaled step only.
  Time::SetTimeScale(1);
  Clock::AdvanceSeconds(10);
  Engine::RunFrame();
  // The 10 s stall plus the 0.02 s that RunFrame adds itself.
  EXPECT_NEAR(Time::unscaledDeltaTime(), 10.02f, 1e-4f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  // realtimeSinceStartup reads the clock now, not at the frame's start.
  Clock::AdvanceSeconds(1);
  // No frame has run since the last advance, so unscaledTime still stands at the frame's start and
  // the gap is exactly that one second.
  EXPECT_NEAR(Time::realtimeSinceStartup() - Time::unscaledTime(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
