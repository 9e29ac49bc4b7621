#pragma once
// The eased progress of the play loading screen's bar.

namespace gn {

class MathHelper {
 public:
  // nextProgressPrev at startTime, moving linearly to nextProgressTarget,
  // reached when (now - startTime) / manualTime equals nextProgressTarget, and
  // kept from then on. `now` is the game clock in seconds.
  static float CalculateATS(float startTime, float manualTime, float nextProgressTarget, float nextProgressPrev);
};

}  // namespace gn
