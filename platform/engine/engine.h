#pragma once
// The frame driver. One frame (RunFrame), in this order:
//   1. time: on the manual clock the clock first advances by one frame step
//      (1 / Time::targetFrameRate); then the frame's times are taken
//   2. FramePhase::Early hooks (input, device, web requests)
//   3. Start of components that have not started
//   4. Update
//   5. frame tasks (next frame, seconds, predicates, operations, handles)
//   6. LateUpdate
//   7. FramePhase::Render hooks
//   8. end-of-frame frame tasks
//   9. asynchronous scene loads progress (a load completes here)
//  10. destroyed objects: OnDisable, OnDestroy, removal
//  11. FramePhase::End hooks
// An exception escaping a hook or a component's callback is logged as an
// exception record and the frame goes on.
//
// Tests on the manual clock may also advance engine::Clock themselves between
// frames; that adds to the frame step.
//
// The engine runs on the main thread only: objects, scenes, tasks and hooks
// are touched from there and nowhere else.

#include <cstdint>
#include <functional>

namespace engine {

enum class FramePhase : int32_t { Early = 0, Render = 1, End = 2 };

class Engine {
 public:
  using HookId = uint64_t;

  // Starts the engine: an empty world (a first scene and the kept scene),
  // time from now. Shutdown first when it is running.
  static void Init();
  // Destroys every object (with OnDisable / OnDestroy), stops every task and
  // clears the scenes, resources, templates and frame hooks.
  static void Shutdown();
  static bool IsRunning();

  static void RunFrame();
  static void RunFrames(int count);
  // On the real clock, sleeps out the rest of the frame step at the target
  // rate (the application's loop calls it after RunFrame). No-op when manual.
  static void SleepUntilNextFrame();

  // Registers work of a module at a phase; hooks of a phase run by ascending
  // order, then registration. Returns an id for RemoveFrameHook.
  static HookId AddFrameHook(FramePhase phase, std::function<void()> hook, int order = 0);
  static void RemoveFrameHook(HookId id);
  // Called by Shutdown before the world is emptied (modules drop their state).
  static HookId AddShutdownHook(std::function<void()> hook);

  // Application notices, passed to every active and enabled component.
  static void SendApplicationPause(bool paused);
  static void SendApplicationFocus(bool focused);
  static void SendApplicationQuit();
};

// Runs the engine on the manual clock for a test or a scripted run, and shuts
// it down when it goes (putting the clock back in the mode it found).
class ManualEngine {
 public:
  explicit ManualEngine(int32_t targetFrameRate = 60);
  ~ManualEngine();
  ManualEngine(const ManualEngine&) = delete;
  ManualEngine& operator=(const ManualEngine&) = delete;
  void RunFrames(int count = 1) { Engine::RunFrames(count); }

 private:
  bool wasManual_;
};

}  // namespace engine
