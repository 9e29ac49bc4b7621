/*
 * Turns the waiting-token flag into a single server call and switches tokens only inside the
 * answer handler.
 */
#include "client/apply_access_token.h"

namespace gn {

void ApplyAccessToken(std::function<void(const Client::Handle&)> callback) {
  if (!Client::isRefreshAccessToken()) {
    if (callback) callback(nullptr);
    return;
  }
  // Cleared before the request, so another call made before the answer takes the early return
  // above.
  Client::SetIsRefreshAccessToken(false);
  auto paramz = MakeParams({Client::userObjectID(), Client::accessToken()});
  Client::Handle handle = Client::instance().request(
      [callback](const Client::Handle& answered) {
        Client::SetAccessToken(Client::accessTokenNext());
        if (callback) callback(answered);
      },
      false, "Account", "applyAccessToken", paramz);
  handle->setCredentialParams({1});
}

}  // namespace gn
