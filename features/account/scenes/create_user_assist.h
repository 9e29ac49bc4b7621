#pragma once
// Making a new player: a notice, the nickname entry, its confirmation, and
// the account's creation on the server (a guest, or a social identity whose
// sign-in found no account); after a restart from the tutorial's account
// confirmation the same flow renames the existing player. Every server
// refusal shows its notice and then the entry again, empty. The callback gets
// true when the account was made (or renamed), false when the player gave up.

#include <cstdint>
#include <functional>
#include <string>

#include "client/model/protocol_enums.h"
#include "features/account/login/login_control.h"

namespace gn {

class InputPopup;

class CreateUserAssist {
 public:
  using CompleteCallback = std::function<void(bool created)>;
  static void Open(CompleteCallback callback, AuthProvider provider, SNSPlatformType snsPlatform,
                   const std::string& idToken);
  static void Close();
  static bool IsOpened();

  // The entry's check on every change: the hint code (0 none) and whether the
  // text is valid. Lengths count UTF-16 units.
  struct Check {
    int32_t hint = 0;
    bool valid = false;
  };
  static Check CheckNickname(const std::string& text);
  // The end of editing: cut to the longest length, then filtered.
  static std::string FinishNickname(const std::string& text);

  // The notice of a creation's result code; 0 for a success.
  static int32_t ResultMessage(int32_t code);
};

}  // namespace gn
