#pragma once
// The wait overlay, as far as the shell uses it: whether it is showing.

namespace gn {

class Wait {
 public:
  static bool IsActive();
  static void SetActive(bool active);
};

}  // namespace gn
