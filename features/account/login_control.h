#pragma once
// The login control, as far as the shell uses it.

namespace gn {

class LoginControl {
 public:
  static void Open();
  static bool IsOpened();
  // A login has succeeded since the app started (the player state is open).
  static bool IsLogined();
};

}  // namespace gn
