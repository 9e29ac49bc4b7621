/*
 * Keeps the time values of the current frame in one state, which the getters hand out unchanged
 * until the next frame begins. BeginFrameTime reads the clock once and derives every per-frame
 * value from that reading, so it must run once per frame, before code that reads them. ResetTime
 * starts the count afresh.
 */
#include "engine/time/time.h"

#include <algorithm>

#include "engine/time/clock.h"

namespace engine {
namespace {

struct TimeState {
  int64_t startMicros = 0;
  int64_t lastFrameMicros = 0;
  double time = 0;
  double unscaledTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;
  int32_t frameCount = 0;
  float timeScale = 1;
  int32_t targetFrameRate = 60;
  float maximumDeltaTime = 1.0f / 3.0f;
};

TimeState& State() {
  static TimeState state = [] {
    TimeState s;
    // Both marks share one reading, so the first frame's step is measured from the start time.
    s.startMicros = s.lastFrameMicros = Clock::NowMicros();
    return s;
  }();
  return state;
}

constexpr int32_t kDefaultFrameRate = 60;
// Weight of the newest step in the smoothed delta.
constexpr float kSmoothing = 0.2f;

}  // namespace

float Time::time() { return static_cast<float>(State().time); }
double Time::timeAsDouble() { return State().time; }
float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return State().smoothDeltaTime; }
int32_t Time::frameCount() { return State().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
  return static_cast<double>(Clock::NowMicros() - State().startMicros) / 1e6;
}
float Time::timeScale() { return State().timeScale; }
// The floor of 0 keeps a negative scale from running game time backwards.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(scale, 0.0f); }
int32_t Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int32_t rate) { State().targetFrameRate = rate; }
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { State().maximumDeltaTime = seconds; }

int64_t Time::FrameStepMicros() {
  int32_t rate = State().targetFrameRate > 0 ? State().targetFrameRate : kDefaultFrameRate;
  // Adding half the rate rounds to nearest: at 60 it is 1,000,030 / 60 = 16,667, where plain
  // division gives 16,666.
  return (1000000 + rate / 2) / rate;
}

namespace detail {

void ResetTime() {
  TimeState& s = State();
  // Also puts the time scale, target rate and maximum step back to their defaults, not just the
  // counters.
  s = TimeState();
  s.startMicros = s.lastFrameMicros = Clock::NowMicros();
}

void BeginFrameTime() {
  TimeState& s = State();
  int64_t now = Clock::NowMicros();
  // Subtracting as integers first keeps the step precise however long the process has run.
  float step = static_cast<float>(now - s.lastFrameMicros) / 1e6f;
  s.lastFrameMicros = now;
  s.frameCount += 1;
  s.unscaledDeltaTime = step;
  // Taken from the start mark rather than summed from steps, so rounding errors do not build up.
  s.unscaledTime = static_cast<double>(now - s.startMicros) / 1e6;
  // The clamp comes before the scale: a 0.5 s stall at scale 2 gives 1/3 * 2, about 0.67 s, not 1
  // s.
  s.deltaTime = std::min(step, s.maximumDeltaTime) * s.timeScale;
  s.time += s.deltaTime;
  // The first frame seeds the average, which would otherwise climb slowly from 0. Later a smoothed
  // 0.016 and a new 0.026 give 0.016 + 0.010 * 0.2 = 0.018.
  s.smoothDeltaTime = s.frameCount == 1 ? s.deltaTime : s.smoothDeltaTime + (s.deltaTime - s.smoothDeltaTime) * kSmoothing;
}

}  // namespace detail

}  // namespace engine
