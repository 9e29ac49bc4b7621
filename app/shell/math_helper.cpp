/*
 * Turns elapsed game time into a bar position.
 */
#include "app/shell/math_helper.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/time/time.h"

namespace gn {

float MathHelper::CalculateATS(float startTime, float manualTime, float nextProgressTarget, float nextProgressPrev) {
  const float now = engine::Time::time();
  // The share still left: target 0.5, manualTime 10 and 2 seconds elapsed give 1 - 0.2 / 0.5 =
  // 0.6.
  const float t = std::min(1.0f, std::max(0.0f, 1.0f - ((now - startTime) / manualTime) / nextProgressTarget));
  return engine::Mathf::Lerp(nextProgressTarget, nextProgressPrev, t);
}

}  // namespace gn
