#pragma once
// The local notices shown on the device (a claimable mission among them), as
// far as the pushed mission progress needs them.

#include <cstdint>
#include <string>
#include <vector>

namespace gn {

class LocalNoticeControl {
 public:
  struct Notice {
    int32_t type = 0;
    std::string text;
  };

  static void Open();
  static void Close();
  static bool IsOpened();
  // Appends a notice when the control is open; otherwise does nothing.
  static void AddLocalNotice(int32_t type, std::string text);
  static const std::vector<Notice>& Notices();
};

}  // namespace gn
