/*
 * The flags gate the calls: Start passes once, Done ends the job with true, OnCancelDone with
 * false, and Destroy works only after either. SetProgress merely records a change, and Update,
 * called from outside or by Done, tells it to the callback. Callbacks are moved out of their
 * members before they run, and Clear drops them with the input while the output stays.
 */
#include "foundation/abstract_async_handler.h"

#include <algorithm>
#include <typeinfo>

#include "foundation/format.h"
#include "foundation/type_name.h"

namespace gn::Ext::Async {

void AbstractAsyncHandler::Start(std::shared_ptr<Input> in, ResultCallback result, ProgressCallback updateProgress) {
  if (isStarted_) {
    throw InvalidOperationException(Format("ABS_ASYNC_HANDLER_DUPLICATED_START_EXCEPT:{0}", ClassName()));
  }
  // Set before the hooks run, so a Start from inside OnStart throws too. Callbacks and input are
  // in place by then, so OnStart may already call Done.
  isStarted_ = true;
  resultCallback = std::move(result);
  updateProgressCallback = std::move(updateProgress);
  input = std::move(in);
  output = OnCreateOutput();
  OnStart();
}

void AbstractAsyncHandler::Done() {
  if (isDone_) throw InvalidOperationException(Format("ABS_ASYNC_HANDLER_DUPLICATED_DONE_EXCEPT:{0}", ClassName()));
  // Set before the final Update, so a Destroy from the progress callback at 1 takes effect and
  // drops the result callback uncalled.
  isDone_ = true;
  SetProgress(1);
  Update();
  // Called from a local: a callback that destroys this job clears the member.
  ResultCallback callback = std::move(resultCallback);
  resultCallback = nullptr;
  if (callback) callback(true);
  Clear();
}

void AbstractAsyncHandler::Cancel() {
  if (isDone_) return;
  isCanceled_ = true;
  if (input && input->signal && !CancellableSignal::IsCanceled(input->signal)) {
    CancellableSignal::Cancel(input->signal);
  }
}

void AbstractAsyncHandler::OnCancelDone() {
  isDone_ = true;
  ResultCallback callback = std::move(resultCallback);
  resultCallback = nullptr;
  if (callback) callback(false);
  Destroy();
}

void AbstractAsyncHandler::Destroy() {
  if (!isDone_ || isDestroyed_) return;
  isDestroyed_ = true;
  OnDestroy();
  Clear();
}

void AbstractAsyncHandler::Update() {
  if (!isModifyProgress) return;
  isModifyProgress = false;
  if (!updateProgressCallback) return;
  // Called from a local (no copy): the callback may destroy this job, which
  // clears the member; otherwise it is put back.
  ProgressCallback callback = std::move(updateProgressCallback);
  updateProgressCallback = nullptr;
  const uint32_t clears = clears_;
  // The callback may call Destroy but must not delete the object: clears_ is read after it
  // returns.
  callback(progress);
  if (clears_ == clears) updateProgressCallback = std::move(callback);
}

void AbstractAsyncHandler::Clear() {
  ++clears_;
  input.reset();
  resultCallback = nullptr;
  updateProgressCallback = nullptr;
}

void AbstractAsyncHandler::SetProgress(float value) {
  float next = Clamp01(std::max(value, progress));
  if (next != progress) {
    progress = next;
    isModifyProgress = true;
  }
}

void AbstractAsyncHandler::SetSubProgressRange(float next) {
  subProgressMin = Clamp01(progress);
  // With progress 0.2 and next 0.6 the range is 0.4, so SetSubProgress(0.5) gives 0.2 + 0.4 * 0.5
  // = 0.4.
  subProgressMax = Clamp01(std::max(next, progress));
  subProgressRange = subProgressMax - subProgressMin;
}

void AbstractAsyncHandler::SetSubProgress(float value) {
  SetProgress(Clamp01(subProgressMin + subProgressRange * value));
}

float AbstractAsyncHandler::GetSubProgress() const {
  // An empty range must leave here, as it would divide by zero below.
  if (subProgressRange <= 0 || progress <= subProgressMin) return 0;
  return (progress - subProgressMin) / subProgressRange;
}

float AbstractAsyncHandler::Clamp01(float v) { return v < 0 ? 0 : std::min(v, 1.0f); }

float AbstractAsyncHandler::Lerp(float from, float to, float t) { return (to - from) * t + from; }

std::string AbstractAsyncHandler::ClassName() const { return ShortTypeName(typeid(*this)); }

}  // namespace gn::Ext::Async
