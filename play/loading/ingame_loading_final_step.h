#pragma once
// The loading's last step: it holds the loading to its minimum duration
// (the part of `delayManual` not yet spent since the set-up, and at least
// 0.2 s) while the gauge's last leg fills, then waits one more frame and,
// frame by frame, for the stage start's answer.

#include <memory>

#include "engine/tasks/task.h"
#include "foundation/cancellable_signal.h"
#include "play/loading/ingame_loading_progress.h"

namespace gn {

class IngameLoadingFinalStep {
 public:
  static constexpr float kMinimumHold = 0.2f;

  // The hold's length for a step that starts at `now`.
  static float HoldLength(float now, float time, float delayManual);
  // `time` is the game-clock second of the set-up. `isNetworkDone` is read at
  // every frame after the hold (the scene sets it before the loading starts).
  static engine::Task OnLoading_N_FinalCleanup(std::shared_ptr<Ext::Async::CancellableSignal> signal, float time,
                                               float delayManual, IngameLoadingProgress& progress,
                                               const bool& isNetworkDone);
};

}  // namespace gn
