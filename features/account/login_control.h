#pragma once
// The login control, as far as the shell and the popups use it.

#include <cstdint>
#include <optional>
#include <string>

namespace gn {

class LoginControl {
 public:
  static void Open();
  static bool IsOpened();
  // A login has succeeded since the app started (the player state is open).
  static bool IsLogined();
  // The stored account's code; none before an account exists.
  static const std::optional<std::string>& AccountCode();
  static void SetAccountCode(std::optional<std::string> code);
  // The paid diamonds the client knows of.
  static int64_t LocalPaidDiamond();
  static void SetLocalPaidDiamond(int64_t count);
};

}  // namespace gn
