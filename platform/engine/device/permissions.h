#pragma once
// The device's runtime permissions, by permission name
// ("android.permission.READ_PHONE_STATE" ...). The desktop grants every
// permission; tests and scripted runs set the answer a permission gets.
//
// Request() is answered on a later frame: Device::Update() (every frame) calls
// the callback of each request made before that frame, exactly once.
// RequestAndWait() is the waiting form and answers in the call.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The platform service's answers.
enum class PermissionAnswer : int32_t {
  DeniedAndDontAskAgain = 0,
  Granted = 1,
  Denied = 2,
};

class Permissions {
 public:
  using Callback = std::function<void(const std::string& permission, PermissionAnswer answer)>;

  static bool IsGranted(std::string_view permission);
  static PermissionAnswer RequestAndWait(std::string_view permission);
  static void Request(std::string_view permission, Callback callback);
  static size_t PendingRequests();

  // The answer the permission gets from now on (checks and requests).
  static void SetAnswer(std::string_view permission, PermissionAnswer answer);

  // Answers the requests made before this call; run by Device::Update.
  static void Update();
  // Back to the start state: everything granted, no pending request (dropped
  // unanswered; for tests).
  static void Reset();
};

}  // namespace engine
