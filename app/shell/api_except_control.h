#pragma once
// What happens when a request to the game server fails: the failure goes back
// to the request's own callback (feature codes, and requests that handle their
// failures themselves), or a system popup opens while the request client is
// paused and then the request is retried, the app restarts or quits.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "app/shell/system_popups.h"
#include "client/client.h"

namespace gn {

class ApiExceptControl {
 public:
  // What follows a routed failure once its popup has closed.
  enum class Outcome : int32_t {
    PassOn,               // the request's callback gets the handle; no popup
    RetryOrRestart,       // OK: loading indicator and the request again; else soft restart
    QuitApp,              // the platform's quit
    ClearAccountRestart,  // a non-guest account is cleared; soft restart
    TokenRefresh,         // a new access token, then the request again; no popup
    UpdateQuit,           // the update popup's own handler opens the store and quits
    Restart,              // soft restart
    Maintenance,          // the maintenance page when its address is held, else the popup; then restart
  };

  struct Route {
    int32_t code = 0;
    std::optional<SystemPopup> popup;
    bool pausesClient = false;
    Outcome outcome = Outcome::PassOn;
  };

  // The listed routes; codes not listed go to UnlistedRoute().
  static std::span<const Route> Routes();
  static const Route& UnlistedRoute();
  // The route of one failure code.
  static const Route& RouteOf(int32_t code);

  static void Open();
  static void Close();
  static bool IsOpened();

  // Routes one failed request.
  static void Except(const Client::Handle& handle);
  // The unrecoverable-error popup for `code` (0: the last recorded failure),
  // then `customCallback`, or a soft restart without one.
  static void Except(int32_t code, std::function<void()> customCallback);
  // Pauses the client now and answers the popup handler that runs `callback`
  // and then releases this pause. Pauses are counted: the client resumes when
  // the last routing popup has closed.
  static SystemPopups::ResultCallback WrappedCallback(std::function<void(bool ok)> callback);
  static int32_t PauseCount();
};

}  // namespace gn
