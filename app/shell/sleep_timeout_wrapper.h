#pragma once
// Keeps the screen awake in the title, entry, play loading and play scenes,
// and hands it back to the system's sleep setting 15 seconds of game time
// after music selection or the result screen ask for it.

namespace gn {

class SleepTimeoutWrapper {
 public:
  static constexpr float kSystemSettingDelaySeconds = 15.0f;

  // A countdown to the system setting is running.
  static bool IsTest();
  // The game clock (seconds) when it started.
  static float TestSec();

  // Screen sleep set to never; a running countdown is cancelled.
  static void SetNeverSleep();
  // Starts the countdown, only while the screen never sleeps and none runs.
  static void SetSystemSetting();
  // Every frame (music selections, result screen): once more than 15 seconds
  // have passed since the countdown started, ends it and gives screen sleep
  // back to the system setting.
  static void UpdateSystemSetting();

  // No countdown (a new run; tests).
  static void Reset();
};

}  // namespace gn
