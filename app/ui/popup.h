#pragma once
// The popup base, as far as the shell uses it: the focused popup with its
// back handler, and closing every popup. No popup exists until the popup
// facade comes; Focused then stays absent.

namespace gn {

class Popup {
 public:
  virtual ~Popup() = default;
  virtual void OnBack() {}

  // The popup that has the focus, or null.
  static Popup* Focused();
  // Closes every popup; aborted ones call no result callback.
  static void CloseAll(bool isAborted);
};

}  // namespace gn
