#pragma once
// The tutorial, as far as the login road needs it: the player's step (kept
// in the player state), whether it is completed (a step above 0), and the
// start of the timing-calibration play for a player who has done no step.

#include <cstdint>

namespace gn {

class TutorialControl {
 public:
  static void Open();
  static void Close();
  static bool IsOpened();
  static bool IsCompleted();
  static void SetStep(int32_t step);
  // With no step done: locks the back key, fades to black over 1 s, then
  // marks the title as left, sets the play mode AutoSync and opens the play's
  // loading scene; answers true. Otherwise does nothing and answers false.
  static bool PlayTutorialAutoSync();
};

}  // namespace gn
