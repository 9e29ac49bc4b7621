#pragma once
// The confirmation of a pushed access token: when one waits, the server call
// "Account" / "applyAccessToken" is queued with the user id and the token
// still in force, and its answer puts the pushed token in force before the
// continuation runs. Without one the continuation runs at once, with no handle.

#include <functional>

#include "client/client.h"

namespace gn {

void ApplyAccessToken(std::function<void(const Client::Handle&)> callback);

}  // namespace gn
