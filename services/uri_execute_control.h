#pragma once
// Opening a web address safely: offline, the one-button not-connected popup;
// otherwise the spinner and a touch-locked wait of the given delay, then the
// address in the system browser (external) or in the in-app web view. The
// result action hears OK as soon as the wait has started.

#include <cstdint>
#include <functional>
#include <string>

namespace gn {

class UriExecuteControl {
 public:
  enum class URI_RESULT : int32_t { Ok = 0, Cancel = 1 };
  using ResultCallback = std::function<void(URI_RESULT)>;

  // Runs a link: a "gn" link by its host (compared in lower case) through
  // the command table, an unknown command reporting Cancel; an http or https
  // address after 0.5 s, in the in-app web view only for the game's own web
  // hosts and in the system browser otherwise; any other scheme does nothing
  // and reports Cancel. The callback (may be empty) is called once.
  static void OpenUri(const std::string& uri, bool external, ResultCallback callback = {});
  static void OpenEventBannerPopup(const std::string& query, ResultCallback callback);
  // The hosts of the command table, in lower case.
  static bool IsKnownCommand(const std::string& host);

  static void OpenUrlSafe(std::string url, bool external, float delay = 0,
                          std::function<void(bool)> resultAction = {});
};

}  // namespace gn
