#include "engine/tasks/task.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/logger.h"
#include "engine/time/time.h"

namespace engine {

namespace detail {

struct TaskState {
  Task::Handle root;
  std::coroutine_handle<> current;
  Component* owner = nullptr;
  TaskWait* wait = nullptr;
  int32_t suspendFrame = 0;
  uint64_t endOfFramePass = 0;
  bool running = false;
  bool stopped = false;
  bool done = false;
  bool awaited = false;  // some task has waited on this one's end
};

}  // namespace detail

struct TaskAccess {
  static TaskHandle Make(const std::shared_ptr<detail::TaskState>& state) {
    TaskHandle handle;
    handle.state_ = state;
    handle.started_ = true;
    return handle;
  }
  static std::shared_ptr<detail::TaskState> State(const TaskHandle& handle) { return handle.state_.lock(); }
  static Task::Handle& Routine(Task& task) { return task.routine_; }
};

namespace {

using detail::TaskState;
using A = ObjectAccess;

struct Scheduler {
  std::vector<std::shared_ptr<TaskState>> tasks;
  bool inEndOfFramePass = false;
  uint64_t endOfFramePasses = 0;
  // An awaited task has ended since its waiters were last woken.
  bool wakePending = false;
  bool waking = false;
};

Scheduler& Sched() {
  static Scheduler scheduler;
  return scheduler;
}

// Frees the routine's frames and detaches the task from its owner.
void Finish(TaskState& s) {
  if (s.done) return;
  s.done = true;
  s.wait = nullptr;
  if (s.awaited) Sched().wakePending = true;
  if (s.owner) A::RunningTasks(*s.owner) -= 1;
  Task::Handle root = std::exchange(s.root, {});
  if (root) root.destroy();
}

void Stop(TaskState& s) {
  if (s.done) return;
  s.stopped = true;
  // A task on the call stack is finished when its step returns.
  if (!s.running) Finish(s);
}

// Runs one step. Returns the failure of the routine, if it ended in one.
std::exception_ptr Step(TaskState& s) {
  s.wait = nullptr;
  s.running = true;
  s.current.resume();
  s.running = false;
  if (s.stopped) {
    Finish(s);
    return nullptr;
  }
  if (s.root.done()) {
    std::exception_ptr error = s.root.promise().error;
    Finish(s);
    return error;
  }
  return nullptr;
}

// Steps a suspended task whose wait is over; a failure is logged and ends it.
void StepIfReady(TaskState& s) {
  std::exception_ptr error;
  try {
    if (!s.wait->Ready()) return;
    error = Step(s);
  } catch (...) {
    // A wait that failed to answer ends its task.
    error = std::current_exception();
    Stop(s);
  }
  if (error) detail::LogException(error);
}

// Resumes the tasks that wait on a task that has ended, right away: a waiter
// goes on in the pass in which the awaited task ended. Waking one may end
// others, so it repeats until nothing is pending.
void WakeWaiters() {
  auto& sched = Sched();
  if (sched.waking) return;
  sched.waking = true;
  auto& tasks = sched.tasks;
  while (sched.wakePending) {
    sched.wakePending = false;
    // Index loop: a woken task may start others.
    for (size_t i = 0; i < tasks.size(); ++i) {
      TaskState* s = tasks[i].get();
      if (s->done || s->running || !s->wait || !s->wait->WaitsForTask()) continue;
      StepIfReady(*s);
    }
  }
  sched.waking = false;
}

}  // namespace

void TaskWait::await_suspend(std::coroutine_handle<detail::TaskPromise> routine) {
  TaskState* s = routine.promise().state;
  s->wait = this;
  s->current = routine;
  s->suspendFrame = Time::frameCount();
  auto& sched = Sched();
  s->endOfFramePass = sched.endOfFramePasses + (sched.inEndOfFramePass ? 1 : 0);
  OnSuspend();
}

void WaitForSeconds::OnSuspend() { start_ = Time::timeAsDouble(); }
bool WaitForSeconds::Ready() { return Time::timeAsDouble() - start_ >= seconds_; }
void WaitForSecondsRealtime::OnSuspend() { start_ = Time::realtimeSinceStartupAsDouble(); }
bool WaitForSecondsRealtime::Ready() { return Time::realtimeSinceStartupAsDouble() - start_ >= seconds_; }

bool WaitForTask::Ended() const {
  auto s = awaited_.lock();
  return !s || s->done;
}

void WaitForTask::OnSuspend() {
  if (auto s = awaited_.lock()) s->awaited = true;
}

bool TaskHandle::isDone() const {
  auto s = state_.lock();
  return !s || s->done;
}

bool TaskHandle::operator==(const TaskHandle& other) const {
  return !state_.owner_before(other.state_) && !other.state_.owner_before(state_) && started_ == other.started_;
}

std::coroutine_handle<> detail::TaskPromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<TaskPromise> routine) noexcept {
  TaskPromise& p = routine.promise();
  if (p.parent) {
    p.state->current = p.parent;
    return p.parent;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Task::SubAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  child.promise().state = parent.promise().state;
  child.promise().parent = parent;
  parent.promise().state->current = child;
  return child;
}

TaskHandle Component::StartCoroutine(Task task) {
  if (!task) throw std::invalid_argument("StartCoroutine: the routine is empty");
  if (!IsAlive() || !gameObject() || !gameObject()->activeInHierarchy()) {
    Logger::Log(LogType::Error, "Coroutine couldn't be started because the game object '" +
                                    (gameObject() ? gameObject()->name() : std::string()) + "' is inactive!");
    return {};
  }
  auto state = std::make_shared<TaskState>();
  state->root = std::exchange(TaskAccess::Routine(task), {});
  state->current = state->root;
  state->root.promise().state = state.get();
  state->owner = this;
  A::RunningTasks(*this) += 1;
  Sched().tasks.push_back(state);
  if (std::exception_ptr error = Step(*state)) std::rethrow_exception(error);
  return TaskAccess::Make(state);
}

void Component::StopCoroutine(const TaskHandle& handle) {
  auto s = TaskAccess::State(handle);
  if (s && s->owner == this) Stop(*s);
}

void Component::StopAllCoroutines() { detail::StopTasksOf(this); }

namespace detail {

void StopTasksOf(Component* component) {
  auto& tasks = Sched().tasks;
  // Index loop: finishing a routine may start or stop others.
  for (size_t i = 0; i < tasks.size(); ++i) {
    TaskState* s = tasks[i].get();
    if (s->owner == component) Stop(*s);
  }
}

void ResetTasks() {
  auto& sched = Sched();
  auto tasks = std::move(sched.tasks);
  sched = Scheduler();
  for (auto& s : tasks) {
    s->owner = nullptr;  // owners are going away with the world
    s->done = true;
    if (s->root) std::exchange(s->root, {}).destroy();
  }
}

void ResumeTasks(bool endOfFrame) {
  auto& sched = Sched();
  auto& tasks = sched.tasks;
  int32_t frame = Time::frameCount();
  sched.inEndOfFramePass = endOfFrame;
  // Tasks started during the pass are appended; they wait at least a frame
  // (or, at the end of the frame, for the next pass).
  // Tasks stopped since the last pass free their waiters first.
  WakeWaiters();
  size_t count = tasks.size();
  for (size_t i = 0; i < count; ++i) {
    TaskState* s = tasks[i].get();
    if (s->done || s->running || !s->wait || s->wait->endOfFrame() != endOfFrame) continue;
    if (endOfFrame ? s->endOfFramePass > sched.endOfFramePasses : s->suspendFrame >= frame) continue;
    StepIfReady(*s);
    WakeWaiters();
  }
  if (endOfFrame) {
    sched.inEndOfFramePass = false;
    sched.endOfFramePasses += 1;
  }
  std::erase_if(tasks, [](auto& s) { return s->done; });
}

}  // namespace detail

}  // namespace engine
