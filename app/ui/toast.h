#pragma once
// The toast overlay, as far as the shell uses it: whether it is showing.

namespace gn {

class Toast {
 public:
  static bool IsActive();
  static void SetActive(bool active);
};

}  // namespace gn
