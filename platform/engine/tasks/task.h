#pragma once
// Frame tasks: C++20 coroutines stepped on the main thread by the frame
// driver, each started on a component (Component::StartCoroutine).
//
//   engine::Task Blink(engine::Ref<engine::GameObject> target) {
//     while (target) {
//       target->SetActive(!target->activeSelf());
//       co_await engine::WaitForSeconds(0.5f);
//     }
//   }
//   handle = component->StartCoroutine(Blink(object));
//
// The first step runs inside StartCoroutine; a failure in it propagates to
// the caller. A failure in a later step ends that task alone and is logged as
// an exception record. A stopped task never resumes. Pass arguments by value
// (a coroutine outlives the caller's temporaries) and do not make coroutines
// of capturing lambdas.
//
// What a task can await, and when it resumes (frames as counted by the frame
// driver; the task pass runs after Update, the end-of-frame pass after
// rendering):
//   NextFrame{}                   the next frame's task pass
//   EndOfFrame{}                  this frame's end-of-frame pass (the next
//                                 frame's when awaited inside that pass)
//   WaitForSeconds(s)             the first task pass of a later frame at which
//                                 s seconds of scaled game time have passed
//   WaitForSecondsRealtime(s)     likewise in real (unscaled) time
//   WaitWhile(pred) / WaitUntil   the first task pass of a later frame in which
//                                 pred() is false / true
//   an operation (anything with bool isDone(), or a pointer to one: scene
//   loads, web requests)
//                                 the first task pass of a later frame in which
//                                 it is done
//   another task's TaskHandle     right after that task's last step, in the
//                                 same pass; at once when it has already
//                                 ended; when it is stopped outside a step,
//                                 at the start of the next pass
//   another Task (co_await Sub()) runs it at once as a sub-routine; its failure
//                                 is thrown at the co_await
// Waiting allocates nothing: the wait lives in the coroutine frame.

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Task;

namespace detail {
struct TaskState;
struct TaskPromise;
}  // namespace detail

// The base of every wait a task awaits; the scheduler polls Ready().
class TaskWait {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::TaskPromise> routine);
  void await_resume() const noexcept {}

  virtual bool Ready() = 0;
  // True for a wait on another task's end, which is woken, not only polled.
  virtual bool WaitsForTask() const { return false; }
  bool endOfFrame() const { return endOfFrame_; }

 protected:
  TaskWait() = default;
  ~TaskWait() = default;
  // Called when the task suspends on this wait.
  virtual void OnSuspend() {}
  bool endOfFrame_ = false;
};

struct NextFrame final : TaskWait {
  bool Ready() override { return true; }
};

struct EndOfFrame final : TaskWait {
  EndOfFrame() { endOfFrame_ = true; }
  bool Ready() override { return true; }
};

class WaitForSeconds final : public TaskWait {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  bool Ready() override;

 private:
  void OnSuspend() override;
  double seconds_;
  double start_ = 0;
};

class WaitForSecondsRealtime final : public TaskWait {
 public:
  explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
  bool Ready() override;

 private:
  void OnSuspend() override;
  double seconds_;
  double start_ = 0;
};

template <class Predicate>
class WaitWhile final : public TaskWait {
 public:
  explicit WaitWhile(Predicate predicate) : predicate_(std::move(predicate)) {}
  bool Ready() override { return !predicate_(); }

 private:
  Predicate predicate_;
};

template <class Predicate>
class WaitUntil final : public TaskWait {
 public:
  explicit WaitUntil(Predicate predicate) : predicate_(std::move(predicate)) {}
  bool Ready() override { return static_cast<bool>(predicate_()); }

 private:
  Predicate predicate_;
};

// Something that finishes later and can be polled.
template <class T>
concept AsyncOperationLike = requires(const T& op) {
  { op.isDone() } -> std::convertible_to<bool>;
};
template <class T>
concept PointerToAsyncOperation = requires(const T& p) {
  { p->isDone() } -> std::convertible_to<bool>;
};

// Waits for an operation. Op is a reference type for an lvalue operand (which
// outlives the wait) or a value for a temporary.
template <class Op>
class WaitForOperation final : public TaskWait {
 public:
  explicit WaitForOperation(Op&& op) : op_(std::forward<Op>(op)) {}
  bool Ready() override {
    if constexpr (AsyncOperationLike<std::remove_cvref_t<Op>>) {
      return op_.isDone();
    } else {
      return !op_ || op_->isDone();
    }
  }

 private:
  Op op_;
};

// A handle on a started task: stop it or wait for it. Copyable; it outlives
// its task harmlessly. An empty handle (nothing was started) reads as done.
class WaitForTask;

class TaskHandle {
 public:
  TaskHandle() = default;
  // True when it was returned for a started task (running or ended).
  explicit operator bool() const { return started_; }
  // The task has ended (finished, failed or stopped), or the handle is empty.
  bool isDone() const;
  bool IsRunning() const { return !isDone(); }
  bool operator==(const TaskHandle& other) const;

 private:
  friend struct TaskAccess;
  friend class WaitForTask;
  std::weak_ptr<detail::TaskState> state_;
  bool started_ = false;
};

// Waits for another task to end. The scheduler wakes the waiter as soon as the
// awaited task ends, rather than at the next frame's poll, so a chain of tasks
// each waiting on the next loses no frame per link.
class WaitForTask final : public TaskWait {
 public:
  explicit WaitForTask(const TaskHandle& handle) : awaited_(handle.state_) {}
  bool await_ready() const { return Ended(); }
  bool Ready() override { return Ended(); }
  bool WaitsForTask() const override { return true; }

 private:
  bool Ended() const;
  void OnSuspend() override;
  std::weak_ptr<detail::TaskState> awaited_;
};

namespace detail {

struct TaskPromise {
  TaskState* state = nullptr;
  std::coroutine_handle<> parent;
  std::exception_ptr error;

  Task get_return_object() noexcept;
  std::suspend_always initial_suspend() const noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> routine) noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  WaitForTask await_transform(const TaskHandle& handle) const { return WaitForTask(handle); }
  template <class T>
    requires(!std::same_as<std::remove_cvref_t<T>, TaskHandle>) &&
            (AsyncOperationLike<std::remove_cvref_t<T>> || PointerToAsyncOperation<std::remove_cvref_t<T>>)
  WaitForOperation<T> await_transform(T&& op) {
    return WaitForOperation<T>(std::forward<T>(op));
  }
  template <class T>
    requires(!AsyncOperationLike<std::remove_cvref_t<T>> && !PointerToAsyncOperation<std::remove_cvref_t<T>>)
  T&& await_transform(T&& awaitable) noexcept {
    return std::forward<T>(awaitable);
  }
};

}  // namespace detail

// The coroutine type of frame tasks. Move-only; owns the routine until it is
// started (or awaited as a sub-routine).
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : routine_(std::exchange(other.routine_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (routine_) routine_.destroy();
      routine_ = std::exchange(other.routine_, {});
    }
    return *this;
  }
  ~Task() {
    if (routine_) routine_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(routine_); }

  // Awaiting a task runs it inline as a sub-routine of the awaiting task.
  struct SubAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  SubAwaiter operator co_await() && noexcept { return {routine_}; }

 private:
  friend struct detail::TaskPromise;
  friend struct TaskAccess;
  explicit Task(Handle routine) : routine_(routine) {}
  Handle routine_;
};

inline Task detail::TaskPromise::get_return_object() noexcept {
  return Task(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

}  // namespace engine
