#pragma once
// The attendance state, as far as the player state opens and clears it.

namespace gn {

class AttendanceSystemControl {
 public:
  static void Open();
  static void Close();
  static bool IsOpened();
};

}  // namespace gn
