#pragma once
// The nickname change: one field checked on every change, the server's check
// of the name, a confirmation, then the change for one nickname changer or,
// without one, for diamonds (a player short of them is sent to the store's
// diamond page and back to an empty field). Completes once with whether the
// nickname was changed and the nickname now shown.

#include <cstdint>
#include <functional>
#include <string>

namespace gn {

class ChangeNicknameAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk, const std::string& nickname)>;
  static constexpr const char* kPopupName = "System/Popup_Input_2Btn";
  static constexpr const char* kConfirmName = "System/Popup_Confirm_2Btn";

  // `nickname` is shown as the field's placeholder and answered when the
  // flow ends unchanged. A second Open while it runs answers the earlier
  // caller (false, its nickname) and goes on for the new one.
  static void Open(const std::string& nickname, CompleteCallback callback);
  static void Close();
  static bool IsOpened();

  // The check while typing: the hint (0 none) and whether OK may be pressed.
  // The field takes one unit more than a nickname may have; the end of
  // editing cuts it back (Trim).
  struct Check {
    int32_t hint = 0;
    bool valid = false;
  };
  static Check CheckEntry(const std::string& text);
  // The end of editing: cut to the longest nickname when it reaches that
  // length, then the input filter.
  static std::string Trim(const std::string& text);
};

}  // namespace gn
