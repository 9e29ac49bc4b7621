#pragma once
// Puts a profile picture on through the server: on its yes the player's
// profile code becomes the picture's (announced like every player change).

#include <cstdint>
#include <functional>

namespace gn {

class ProfileChange {
 public:
  // The callback gets the answer's code (1000 on success).
  static void ChangeProfileImage(int32_t code, std::function<void(int32_t code)> callback);
};

}  // namespace gn
