/*
 * Turns a failed request into what the player sees and what follows. While the control is open,
 * the client's exception handler passes handles to Except, which looks the code up in a fixed
 * table and then calls the request's callback, renews the token, or opens a page or a popup. Popup
 * handlers run the replaceable actions. One static state holds the handler id, the actions and a
 * pause count; every popup but the update one goes through WrappedCallback, which keeps the client
 * paused until the last of them is answered.
 */
#include "app/shell/api_except_control.h"

#include <array>
#include <string>
#include <utility>
#include <variant>

#include "app/shell/api_except_actions.h"
#include "app/shell/network_control.h"
#include "app/shell/system_control.h"
#include "app/ui/loading_indicator.h"
#include "client/network_handler.h"
#include "engine/engine.h"
#include "features/account/login/login_control.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {
using Outcome = ApiExceptControl::Outcome;
using Route = ApiExceptControl::Route;

constexpr Route Listed(int32_t code, SystemPopup popup, bool pauses, Outcome outcome) {
  return Route{code, popup, pauses, outcome};
}
constexpr Route Feature(int32_t code) { return Route{code, std::nullopt, false, Outcome::PassOn}; }

// RouteOf takes the first row with the code, so a code belongs here once. A row whose outcome
// opens a popup must name one, as Except dereferences it unchecked; only PassOn and TokenRefresh
// rows may leave it empty.
constexpr std::array kRoutes = {
    Listed(-32002, SystemPopup::HttpError, true, Outcome::RetryOrRestart),
    Listed(-32004, SystemPopup::NetworkFailed, true, Outcome::RetryOrRestart),
    Listed(-32003, SystemPopup::NetworkFailed, true, Outcome::RetryOrRestart),
    Listed(-30002, SystemPopup::NetworkFailed, true, Outcome::RetryOrRestart),
    Listed(-1004, SystemPopup::NetworkFailed, true, Outcome::RetryOrRestart),
    Listed(-3012, SystemPopup::LoginRestriction, true, Outcome::QuitApp),
    Listed(-3011, SystemPopup::LoginRestriction, true, Outcome::QuitApp),
    Listed(-3009, SystemPopup::DuplicateLogin, true, Outcome::ClearAccountRestart),
    Route{-3000, std::nullopt, false, Outcome::TokenRefresh},
    Listed(-2003, SystemPopup::ClientUpdated, false, Outcome::UpdateQuit),
    Listed(-2002, SystemPopup::AssetDataUpdated, true, Outcome::Restart),
    Listed(-1008, SystemPopup::ServerMaintenance, true, Outcome::Maintenance),
    // The feature codes, handed back to the request's callback.
    Feature(-14015), Feature(-14006), Feature(-14003), Feature(-13002), Feature(-12009), Feature(-12008),
    Feature(-11003), Feature(-11002), Feature(-11001), Feature(-10002), Feature(-10001), Feature(-9014),
    Feature(-9008), Feature(-9005), Feature(-9002), Feature(-9001), Feature(-9000), Feature(-8026),
    Feature(-8013), Feature(-8011), Feature(-8008), Feature(-7013), Feature(-7012), Feature(-7010),
    Feature(-7002), Feature(-6038), Feature(-6032), Feature(-6031), Feature(-6018), Feature(-6011),
    Feature(-6009), Feature(-6007), Feature(-6006), Feature(-6004), Feature(-6002), Feature(-6001),
    Feature(-5106), Feature(-5105), Feature(-5007), Feature(-5006), Feature(-5002), Feature(-5001),
    Feature(-5000), Feature(-3117), Feature(-3116), Feature(-3115), Feature(-3114), Feature(-3113),
    Feature(-3112), Feature(-3111), Feature(-3110), Feature(-3109), Feature(-3108), Feature(-3106),
    Feature(-3105), Feature(-3104), Feature(-3103), Feature(-3102), Feature(-3101), Feature(-3100),
    Feature(-3008), Feature(-3006), Feature(-3002), Feature(-3001),
};
constexpr Route kUnlisted{0, SystemPopup::NetworkIrreducibleFailed, true, Outcome::Restart};

struct ExceptState {
  bool opened = false;
  ListenerId handlerId = 0;
  int32_t pauseCount = 0;
  ApiExceptActions actions = DefaultApiExceptActions();
};
ExceptState& State() {
  static ExceptState state;
  return state;
}

void Run(const std::function<void()>& action) {
  if (action) action();
}

// With two popups up, the first answer takes the count from 2 to 1 and the client stays paused;
// the second takes it to 0 and resumes it. The zero check keeps a handler that runs after Open has
// cleared the count from driving it negative.
void ReleasePause() {
  auto& s = State();
  if (s.pauseCount > 0 && --s.pauseCount == 0) Client::instance().pause(false);
}

void RetryOrRestart(const Client::Handle& handle, bool ok) {
  if (ok) {
    LoadingIndicator::Active();
    if (State().actions.retry) State().actions.retry(handle);
  } else {
    Run(State().actions.reset);
  }
}

// The first text entry equal to the old token gets the new one.
void ReplaceToken(const Client::Handle& handle, const std::string& oldToken) {
  // An empty old token would match an unrelated empty text argument, so nothing is replaced then.
  if (oldToken.empty() || !handle->request.paramz) return;
  for (auto& entry : *handle->request.paramz) {
    if (auto* text = std::get_if<std::string>(&entry); text != nullptr && *text == oldToken) {
      *text = Client::accessToken();
      return;
    }
  }
}

// The renewal changes the client's token, so the old one is copied first; ReplaceToken needs it to
// find the argument. The callback holds its own copies of handle and token, so the answer may come
// after this function has returned.
void RefreshTokenAndRetry(const Client::Handle& handle) {
  const std::string remembered = Client::accessToken();
  auto& actions = State().actions;
  if (!actions.updateAccessToken) {
    ApiExceptControl::Except(handle->code(), nullptr);
    return;
  }
  actions.updateAccessToken([handle, remembered](int32_t code) {
    if (code == 1000) {
      // The argument list still holds the old token here, so it is changed before the request goes
      // out again.
      ReplaceToken(handle, remembered);
      if (State().actions.retry) State().actions.retry(handle);
      return;
    }
    // The stored account could not log in again: a retry would meet the
    // expired token once more, so the failure goes the way of unlisted codes.
    ApiExceptControl::Except(handle->code(), nullptr);
  });
}
}  // namespace

std::span<const Route> ApiExceptControl::Routes() { return kRoutes; }
const Route& ApiExceptControl::UnlistedRoute() { return kUnlisted; }
const Route& ApiExceptControl::RouteOf(int32_t code) {
  for (const auto& route : kRoutes)
    if (route.code == code) return route;
  return kUnlisted;
}

ApiExceptActions DefaultApiExceptActions() {
  ApiExceptActions a;
  a.reset = [] { SystemControl::Reset(); };
  a.quitApp = [] { engine::Engine::SendApplicationQuit(); };
  a.isGuest = [] { return LoginControl::IsGuest(); };
  a.clearAccount = [] { LoginControl::ClearAccount(); };
  a.updateAccessToken = [](std::function<void(int32_t)> done) { LoginControl::UpdateAccessToken(std::move(done)); };
  a.openMaintenancePage = [] { NetworkControl::OpenMaintenanceNoticeURL(); };
  a.retry = [](const Client::Handle& handle) { Client::instance().requestRetry(handle); };
  return a;
}

void SetApiExceptActions(ApiExceptActions actions) { State().actions = std::move(actions); }

void ApiExceptControl::Open() {
  // A second Open would otherwise register another handler and lose the id of the first.
  Close();
  auto& s = State();
  s.opened = true;
  // Popups aborted by a soft restart give no result; the boot has un-paused
  // the client, so their pauses are forgotten.
  s.pauseCount = 0;
  s.handlerId = Client::registExceptionHandler([](const Client::Handle& handle) { Except(handle); });
}

void ApiExceptControl::Close() {
  auto& s = State();
  if (!s.opened) return;
  s.opened = false;
  Client::unregistExceptionHandler(s.handlerId);
  s.handlerId = 0;
}

bool ApiExceptControl::IsOpened() { return State().opened; }
int32_t ApiExceptControl::PauseCount() { return State().pauseCount; }

// The pause starts when the handler is made, before the popup opens, and ends when the handler
// runs, so each handler should run once. Release comes after `callback`: if that opens another
// routing popup, the count goes 1, 2, 1 and the client is not resumed in between.
SystemPopups::ResultCallback ApiExceptControl::WrappedCallback(std::function<void(bool)> callback) {
  ++State().pauseCount;
  Client::instance().pause(true);
  return [callback = std::move(callback)](bool ok) {
    // A callback that throws must give up its pause too, or the client would stay paused.
    try {
      if (callback) callback(ok);
    } catch (...) {
      ReleasePause();
      throw;
    }
    ReleasePause();
  };
}

void ApiExceptControl::Except(const Client::Handle& handle) {
  const int32_t code = handle->code();
  // Bit 0 of the option flag marks a request that handles its own failures. With it set, even
  // -32003 goes to the callback, with no popup and no log line; codes of 0 and above take the same
  // way.
  if (code >= 0 || (handle->externalOptionFlag & 1) != 0) {
    if (handle->request.callback) handle->request.callback(handle);
    return;
  }
  Ext::DebugX::LogWarning("REQUSET IS NOT OK! Class : {0} / Method : {1} / Code : {2}", handle->request.clazz,
                          handle->request.method, code);
  const Route& route = RouteOf(code);
  auto& actions = State().actions;
  switch (route.outcome) {
    case Outcome::PassOn:
      if (handle->request.callback) handle->request.callback(handle);
      return;
    case Outcome::TokenRefresh:
      RefreshTokenAndRetry(handle);
      return;
    case Outcome::UpdateQuit:
      // The handler is not wrapped, so the client is not paused; either button quits.
      SystemPopups::Open({*route.popup, code, {}}, [](bool) { Run(State().actions.quitApp); });
      return;
    case Outcome::Maintenance:
      // A held address replaces the popup: the page opens at once, with no pause and no restart
      // from here.
      if (!NetworkControl::MaintenanceUrl().empty()) {
        Run(actions.openMaintenancePage);
        return;
      }
      SystemPopups::Open({*route.popup, code, {}}, WrappedCallback([](bool) { Run(State().actions.reset); }));
      return;
    case Outcome::RetryOrRestart:
      // Only the HttpError popup gets a text, the HTTP status. The handler's copy of the handle
      // keeps the request for the retry.
      SystemPopups::Open({*route.popup, code, route.popup == SystemPopup::HttpError ? handle->httpErrorStatus : ""},
                         WrappedCallback([handle](bool ok) { RetryOrRestart(handle, ok); }));
      return;
    case Outcome::QuitApp:
      SystemPopups::Open({*route.popup, code, {}}, WrappedCallback([](bool) { Run(State().actions.quitApp); }));
      return;
    case Outcome::ClearAccountRestart:
      SystemPopups::Open({*route.popup, code, {}}, WrappedCallback([](bool) {
                           auto& a = State().actions;
                           // The account is cleared before the restart; a guest's is kept. Without
                           // an isGuest action nothing is cleared.
                           if (a.isGuest && !a.isGuest()) Run(a.clearAccount);
                           Run(a.reset);
                         }));
      return;
    case Outcome::Restart:
      // Unlisted codes share the popup of the other overload. `code` is below 0 here, so that
      // overload's zero case does not apply.
      if (route.popup == SystemPopup::NetworkIrreducibleFailed) {
        Except(code, nullptr);
      } else {
        SystemPopups::Open({*route.popup, code, {}}, WrappedCallback([](bool) { Run(State().actions.reset); }));
      }
      return;
  }
}

void ApiExceptControl::Except(int32_t code, std::function<void()> customCallback) {
  // 0 is for callers without a code of their own; the popup then shows the client's last recorded
  // one.
  if (code == 0) code = Client::NetworkHandler::lastErrorCode();
  SystemPopups::Open({SystemPopup::NetworkIrreducibleFailed, code, {}},
                     WrappedCallback([customCallback = std::move(customCallback)](bool) {
                       if (customCallback)
                         customCallback();
                       else
                         Run(State().actions.reset);
                     }));
}

}  // namespace gn
