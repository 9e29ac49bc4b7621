#pragma once
// The frame's time, read by game code. Every value comes from engine::Clock,
// so on the manual clock a run is deterministic. Values are fixed for the
// whole frame (taken when the frame begins), except realtimeSinceStartup,
// which reads the clock live.

#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled game time since the engine started, and the frame's scaled step
  // (clamped to maximumDeltaTime).
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  // Real time since the engine started at the frame's start, and the step.
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float unscaledDeltaTime();
  // A smoothed deltaTime.
  static float smoothDeltaTime();
  // Frames begun since the engine started: 1 during the first frame.
  static int32_t frameCount();
  // Real seconds since the engine started, read now.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();

  static float timeScale();
  static void SetTimeScale(float scale);  // negative values count as 0
  // Frames per second the driver aims at; on the manual clock each frame
  // advances the clock by one step of it. At most 0 means the default, 60.
  static int32_t targetFrameRate();
  static void SetTargetFrameRate(int32_t rate);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);

  // The step of one frame at the target rate, in microseconds.
  static int64_t FrameStepMicros();
};

namespace detail {
// Frame driver only: restart the time base at the clock's current reading,
// and take the time of a new frame.
void ResetTime();
void BeginFrameTime();
}  // namespace detail

}  // namespace engine
