#pragma once
// The fade overlay, as far as the shell uses it: whether it is showing.

namespace gn {

class Fade {
 public:
  static bool IsActive();
  static void SetActive(bool active);
};

}  // namespace gn
