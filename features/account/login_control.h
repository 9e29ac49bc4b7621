#pragma once
// The login control, as far as the shell and the popups use it.

#include <cstdint>
#include <string>

namespace gn {

class LoginControl {
 public:
  static void Open();
  static bool IsOpened();
  // A login has succeeded since the app started (the player state is open).
  static bool IsLogined();
  // The stored account's code; empty before an account exists.
  static std::string AccountCode();
  static void SetAccountCode(const std::string& code);
  // The paid diamonds the client knows of.
  static int64_t LocalPaidDiamond();
  static void SetLocalPaidDiamond(int64_t count);
};

}  // namespace gn
