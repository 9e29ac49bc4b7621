/*
 * Computes the gauge from a begin, a target and a share, so a step reports just its own share.
 */
#include "play/loading/ingame_loading_progress.h"

#include <algorithm>

namespace gn {

void IngameLoadingProgress::SetupProgress(float next) {
  // Read before the other fields change: a leg from 0.2 to 0.6 at half way gives 0.4, and the
  // gauge goes on from there without a jump.
  progressBegin = Progress();
  progressNext = next;
  progressSubTask = 0;
}

void IngameLoadingProgress::UpdateSubProgress(float subProgress) {
  progressSubTask = std::clamp(subProgress, 0.0f, 1.0f);
}

void IngameLoadingProgress::ClearProgress() {
  progressBegin = 0;
  progressNext = 0;
  progressSubTask = 0;
}

}  // namespace gn
