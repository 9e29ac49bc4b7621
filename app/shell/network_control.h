#pragma once
// The boot connection sequence, as far as the shell uses it: open and close,
// the per-frame update, whether the server check is done, and the clock drift
// check. Until the manifest and the request client are wired in, the server
// check is the first clock synchronisation, asked at the first frame after
// Open.

namespace gn {

class NetworkControl {
 public:
  static void Open();
  static void Close();
  static bool IsOpened();
  // The boot task finished its server check step.
  static bool IsDone();
  static void Update();

  // The clock drift check; true when it started a re-synchronisation (the
  // scene stays suspended until its answer).
  static bool CheckTimeSync();
  // Seconds of drift between the two clocks that trigger a re-synchronisation.
  static float TimeSyncCheckRange();
  static void SetTimeSyncCheckRange(float seconds);
  // A re-synchronisation is postponed to a later check.
  static bool NeedUpdateTimeControl();
};

}  // namespace gn
