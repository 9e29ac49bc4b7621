/*
 * Fills the gauge over a computed hold, then polls a flag that its caller raises, testing for
 * cancellation after each awaited frame.
 */
#include "play/loading/ingame_loading_final_step.h"

#include <algorithm>

#include "client/client.h"
#include "platform/engine/time/time.h"

namespace gn {

float IngameLoadingFinalStep::HoldLength(float now, float time, float delayManual) {
  // With delayManual 4, a start 1 s after the set-up leaves 3 s; a start 11 s after it gives -7,
  // raised to 0.2. The result is above zero, so the step can divide by it.
  return std::max(kMinimumHold, delayManual - (now - time));
}

// `progress` and `isNetworkDone` are references used across suspensions, so both must outlive the
// task; the signal is shared by value.
engine::Task IngameLoadingFinalStep::OnLoading_N_FinalCleanup(std::shared_ptr<Ext::Async::CancellableSignal> signal,
                                                              float time, float delayManual,
                                                              IngameLoadingProgress& progress,
                                                              const bool& isNetworkDone) {
  using Signal = Ext::Async::CancellableSignal;
  const float start = engine::Time::time();
  const float length = HoldLength(start, time, delayManual);
  float elapsed = 0;
  while (true) {
    elapsed = engine::Time::time() - start;
    progress.UpdateSubProgress(elapsed / length);
    co_await engine::EndOfFrame{};
    if (Signal::IsCanceled(signal)) co_return;
    while (Client::instance().isPaused()) {
      co_await engine::EndOfFrame{};
      if (Signal::IsCanceled(signal)) co_return;
    }
    // `elapsed` was read before the gauge update, so the loop ends only after the gauge has been
    // given its full value.
    if (!(length > elapsed)) break;
  }
  do {
    co_await engine::EndOfFrame{};
    if (Signal::IsCanceled(signal)) co_return;
  } while (!isNetworkDone);
}

}  // namespace gn
