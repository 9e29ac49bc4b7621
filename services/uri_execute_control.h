#pragma once
// Opening a web address safely: offline, the one-button not-connected popup;
// otherwise the spinner and a touch-locked wait of the given delay, then the
// address in the system browser (external) or in the in-app web view. The
// result action hears OK as soon as the wait has started.

#include <functional>
#include <string>

namespace gn {

class UriExecuteControl {
 public:
  static void OpenUrlSafe(std::string url, bool external, float delay = 0,
                          std::function<void(bool)> resultAction = {});
};

}  // namespace gn
