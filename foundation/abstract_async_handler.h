#pragma once
// The base of a one-shot asynchronous job with progress reporting:
// created -> started -> done (by Done or OnCancelDone) -> destroyed.
// The progress runs from 0 to 1 and never goes down; a job may report it in
// stages, each stage a sub-range of the whole with a fraction of its own.
// No lock: the job and its owner call it from one thread or serialise.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/cancellable_signal.h"

namespace gn::Ext::Async {

// A call that the object's state does not allow (a second Start or Done).
class InvalidOperationException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class AbstractAsyncHandler {
 public:
  struct Input {
    virtual ~Input() = default;
    std::shared_ptr<CancellableSignal> signal;
  };
  struct Output {
    virtual ~Output() = default;
  };
  using ResultCallback = std::function<void(bool)>;
  using ProgressCallback = std::function<void(float)>;

  virtual ~AbstractAsyncHandler() = default;

  // Fails with InvalidOperationException when already started.
  void Start(std::shared_ptr<Input> input, ResultCallback resultCallback, ProgressCallback updateProgressCallback);
  // Asks the job to stop: forces the input's signal; the job then calls
  // OnCancelDone. Nothing once done.
  void Cancel();
  // Tears a finished job down; nothing before it is done or a second time.
  void Destroy();
  // Reports the progress to the progress callback once after each change.
  void Update();

  bool IsStarted() const { return isStarted_; }
  bool IsDone() const { return isDone_; }
  bool IsCanceled() const { return isCanceled_; }
  bool IsDestroyed() const { return isDestroyed_; }
  float Progress() const { return progress; }
  bool IsModifyProgress() const { return isModifyProgress; }
  const std::shared_ptr<Output>& Out() const { return output; }

 protected:
  const std::shared_ptr<Input>& In() const { return input; }

  // The job reports success. Fails with InvalidOperationException when done already.
  void Done();
  // The job reports that it stopped after a cancel.
  void OnCancelDone();
  void SetProgress(float value);
  // The current stage ends at overall progress `next`.
  void SetSubProgressRange(float next);
  // The current stage's own fraction, 0 to 1.
  void SetSubProgress(float value);
  // The fraction of the current stage done so far (not capped at 1).
  float GetSubProgress() const;

  virtual std::shared_ptr<Output> OnCreateOutput() = 0;
  virtual void OnStart() = 0;
  virtual void OnDestroy() {}

 private:
  void Clear();
  static float Clamp01(float v);
  static float Lerp(float from, float to, float t);
  // The concrete class's name, for failure messages.
  std::string ClassName() const;

  bool isStarted_ = false;
  bool isDone_ = false;
  bool isCanceled_ = false;
  bool isDestroyed_ = false;
  std::shared_ptr<Input> input;
  std::shared_ptr<Output> output;
  ResultCallback resultCallback;
  ProgressCallback updateProgressCallback;
  float progress = 0;
  bool isModifyProgress = false;
  float subProgressMin = 0;
  float subProgressMax = 0;
  float subProgressRange = 0;
  uint32_t clears_ = 0;  // counts Clear calls, to tell whether a callback cleared the job
};

}  // namespace gn::Ext::Async
