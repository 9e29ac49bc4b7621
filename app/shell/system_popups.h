#pragma once
// The ready-made system popups the boot connection and the error routing open,
// behind one small opener. While the persistent UI exists they open through
// the popup facade (ViewControl); without it the stand-in logs the popup and
// keeps it open until Answer() gives its result (a headless run). Either way
// the open popups are listed, and Answer() closes the oldest with OK or X.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gn {

enum class SystemPopup : int32_t {
  HttpError,
  NetworkFailed,
  LoginRestriction,
  DuplicateLogin,
  ClientUpdated,
  AssetDataUpdated,
  ServerMaintenance,
  NetworkIrreducibleFailed,
};

std::string_view SystemPopupName(SystemPopup popup);

struct SystemPopupRequest {
  SystemPopup popup = SystemPopup::NetworkIrreducibleFailed;
  int32_t code = 0;
  std::string text;  // the HTTP status text of the HTTP error popup
};

class SystemPopups {
 public:
  // The result: whether the popup closed with its OK button. Called once, after
  // the popup has closed.
  using ResultCallback = std::function<void(bool ok)>;

  static void Open(SystemPopupRequest request, ResultCallback onResult);

  // The popups that are open, oldest first.
  static std::vector<SystemPopupRequest> OpenPopups();
  static bool IsOpen(SystemPopup popup);
  // Closes the oldest open popup with the given result; false when none is open.
  static bool Answer(bool ok);
  // Drops the open popups without results (an abort).
  static void CloseAll();
};

}  // namespace gn
