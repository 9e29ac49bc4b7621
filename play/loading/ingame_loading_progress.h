#pragma once
// The loading gauge's value: one leg per step, from the value at the step's
// start toward the step's target, moved by the step's own reports.

namespace gn {

class IngameLoadingProgress {
 public:
  float Progress() const { return progressBegin + progressSubTask * (progressNext - progressBegin); }
  // Starts a leg at the current value toward `next`.
  void SetupProgress(float next);
  // How far the step is, clamped to 0..1.
  void UpdateSubProgress(float subProgress);
  void ClearProgress();

  float progressBegin = 0;
  float progressNext = 0;
  float progressSubTask = 0;
};

}  // namespace gn
