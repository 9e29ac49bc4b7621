/*
 * Drives the frame: RunFrame takes the time, then runs hooks, component passes and tasks in a
 * fixed order. Hooks, their ids and the pacing of real-time frames live in one process-wide
 * EngineState. Init and Shutdown bracket a run, and ManualEngine wraps the pair together with the
 * clock's mode.
 */
#include "engine/engine.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/web_view.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace engine {

namespace detail {
// Scene and resource state (scene module).
void ProgressSceneLoads();
void ResetScenes();
}  // namespace detail

namespace {

struct Hook {
  Engine::HookId id;
  FramePhase phase;
  int order;
  std::function<void()> run;
};

struct EngineState {
  bool running = false;
  // Shared by both hook lists and not reset by Shutdown, so an id kept from an earlier run matches
  // no later hook.
  Engine::HookId nextId = 1;
  std::vector<Hook> hooks;  // sorted by phase, order, id
  std::vector<Hook> shutdownHooks;
  int64_t lastFrameDue = 0;  // real clock: when the last frame was due
};

EngineState& State() {
  static EngineState state;
  return state;
}

void RunPhase(FramePhase phase) {
  auto& hooks = State().hooks;
  // Index loop over a list that a hook may change: removed hooks are cleared
  // in place and dropped after the frame.
  for (size_t i = 0; i < hooks.size(); ++i) {
    // RemoveFrameHook empties run, and calling an empty std::function would throw.
    if (hooks[i].phase != phase || !hooks[i].run) continue;
    detail::Guarded([&] {
      auto& run = hooks[i].run;
      run();
    });
  }
}

template <class F>
void ForEachActiveComponent(F f) {
  auto& world = detail::GetWorld();
  // Taken once, so components added past this count during the walk miss the notice.
  size_t count = world.behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = world.behaviours[i];
    if (c && c->isActiveAndEnabled()) detail::Guarded([&] { f(c); });
  }
}

}  // namespace

void Engine::Init() {
  if (State().running) Shutdown();
  detail::ResetWorld();
  detail::ResetTime();
  State().running = true;
}

void Engine::Shutdown() {
  auto& state = State();
  // Moved out so that a hook may change the list while this loop runs. One added meanwhile is
  // cleared below without being run.
  auto shutdownHooks = std::move(state.shutdownHooks);
  for (auto& hook : shutdownHooks) detail::Guarded(hook.run);
  detail::ShutdownWorld();
  detail::ResetScenes();
  state.hooks.clear();
  state.shutdownHooks.clear();
  state.running = false;
}

bool Engine::IsRunning() { return State().running; }

void Engine::RunFrame() {
  if (Clock::IsManual()) Clock::Advance(Time::FrameStepMicros());
  detail::BeginFrameTime();
  // Queued work and the web view come before the Early hooks, which therefore see their effects.
  MainThreadQueue::Drain();
  detail::Guarded([] { WebViewProvider::PumpCurrent(); });
  RunPhase(FramePhase::Early);
  detail::RunStartPass();
  detail::RunUpdatePass();
  detail::ResumeTasks(false);
  detail::RunLateUpdatePass();
  RunPhase(FramePhase::Render);
  detail::ResumeTasks(true);
  detail::ProgressSceneLoads();
  detail::ProcessPendingDestroys();
  RunPhase(FramePhase::End);
  // Removed hooks are erased only here, once the frame's phases have finished walking the list.
  std::erase_if(State().hooks, [](const Hook& h) { return !h.run; });
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void Engine::SleepUntilNextFrame() {
  if (Clock::IsManual()) return;
  auto& state = State();
  int64_t now = Clock::NowMicros();
  // Counted from the last due time, not from now, so late wake-ups do not add up. With a 16,667 us
  // step and a last due time of 100,000, a call at 110,000 sleeps 6,667 and stores 116,667. A call
  // at 130,000 does not sleep and stores 130,000, so lost time is not chased with a burst of short
  // frames.
  int64_t due = state.lastFrameDue + Time::FrameStepMicros();
  if (due > now) std::this_thread::sleep_for(std::chrono::microseconds(due - now));
  state.lastFrameDue = std::max(due, now);
}

Engine::HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> hook, int order) {
  auto& state = State();
  HookId id = state.nextId++;
  // Finds the first hook that must run later. Equal orders are passed over, so a new Early hook of
  // order 0 lands after the existing 0 and before a 10.
  auto at = std::find_if(state.hooks.begin(), state.hooks.end(), [&](const Hook& h) {
    return h.phase > phase || (h.phase == phase && h.order > order);
  });
  state.hooks.insert(at, Hook{id, phase, order, std::move(hook)});
  return id;
}

void Engine::RemoveFrameHook(HookId id) {
  for (auto& h : State().hooks)
    if (h.id == id) h.run = nullptr;
  // Can be erased at once, as Shutdown walks its own moved list.
  std::erase_if(State().shutdownHooks, [id](const Hook& h) { return h.id == id; });
}

Engine::HookId Engine::AddShutdownHook(std::function<void()> hook) {
  auto& state = State();
  HookId id = state.nextId++;
  state.shutdownHooks.push_back(Hook{id, FramePhase::End, 0, std::move(hook)});
  return id;
}

void Engine::SendApplicationPause(bool paused) {
  ForEachActiveComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
  ForEachActiveComponent([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::SendApplicationQuit() {
  ForEachActiveComponent([](Component* c) { c->OnApplicationQuit(); });
}

// The old mode is read before UseManual changes it. The rate is set after Init, which resets the
// time state.
ManualEngine::ManualEngine(int32_t targetFrameRate) : wasManual_(Clock::IsManual()) {
  Clock::UseManual(true);
  Engine::Init();
  Time::SetTargetFrameRate(targetFrameRate);
}

ManualEngine::~ManualEngine() {
  // Shut down first, so that hooks and OnDestroy still run on the manual clock.
  Engine::Shutdown();
  Clock::UseManual(wasManual_);
}

}  // namespace engine
