#pragma once
// What the error routing calls outside itself: the soft restart, the
// platform's quit, the login control's account checks and token renewal, the
// maintenance page and the client's retry. The game runs the defaults; tests
// of the routing put recorders in.

#include <cstdint>
#include <functional>

#include "client/client.h"

namespace gn {

struct ApiExceptActions {
  std::function<void()> reset;            // soft restart
  std::function<void()> quitApp;          // the platform's quit call
  std::function<bool()> isGuest;
  std::function<void()> clearAccount;
  std::function<void(std::function<void(int32_t)>)> updateAccessToken;  // answers 1000 or -1000
  std::function<void()> openMaintenancePage;
  std::function<void(const Client::Handle&)> retry;
};

ApiExceptActions DefaultApiExceptActions();
void SetApiExceptActions(ApiExceptActions actions);

}  // namespace gn
