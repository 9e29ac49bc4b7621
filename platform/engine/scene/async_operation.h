#pragma once
// A background operation of the engine (an asynchronous scene load). A copyable
// handle; frame tasks can co_await it. It never completes inside the call
// that started it.

#include <memory>

namespace engine {

class AsyncOperation {
 public:
  struct State {
    bool done = false;
    float progress = 0;
  };

  AsyncOperation() = default;
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // False for the empty handle returned when nothing could be started.
  bool IsValid() const { return static_cast<bool>(state_); }
  // Done, or nothing was started (so a waiter never hangs).
  bool isDone() const { return !state_ || state_->done; }
  // 0 to 1; 0.9 once the load is ready to complete, 1 when done.
  float progress() const { return state_ ? state_->progress : 1.0f; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
