#pragma once
// The one host of the system's frame tasks: downloads, requests, popup flows,
// loading steps. A task started through it runs on the main thread, one step
// per wait, and keeps running across scene switches until it ends, is stopped
// or the host is destroyed.
//
// Where the host lives: it is a component of the entry object of the start
// scene, added when that scene is built; creating it keeps that object across
// scene loads. The soft restart destroys the entry object, which ends every
// task of the host with it (no task of the game before the restart runs on in
// the game after it); the host of the reloaded start scene takes over as
// Singleton. Between the two, AddTask starts nothing.
//
// Tasks are resumed in the engine's task pass, after every component's Update
// and before LateUpdate, in the order they were started.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tasks/task.h"

namespace gn {

class CoroutineTaskManager : public engine::ComponentOf<CoroutineTaskManager> {
 public:
  // A frame-task worker's state.
  enum class STATE : int32_t {
    Sleep = 0,  // no task is running for the worker
    Wait = 1,   // a task has been requested and has not begun its work
    Run = 2,    // the task is working
  };

  // The current host; absent until one is created and after it is destroyed.
  static engine::Ref<CoroutineTaskManager> Singleton();

  // Starts the routine on the host and runs its first step now, up to its
  // first wait. Returns an empty handle, without running the routine, when
  // there is no live host or the host's object is inactive itself. A failure
  // of the start (an empty routine, or one whose first step throws) is
  // written as two records, the stack trace as a warning then the failure as
  // an error, and gives an empty handle.
  static engine::TaskHandle AddTask(engine::Task routine);
  // Stops the task for good: its remaining steps never run. Stopping an ended
  // or stopped task does nothing; an empty handle is a failure, written as in
  // AddTask. With no live host nothing happens.
  static void RemoveTask(const engine::TaskHandle& handle);
  // Stops every task of the host.
  static void ClearTasks();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace gn
