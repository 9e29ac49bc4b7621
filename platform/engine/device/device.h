#pragma once
// The device's per-frame and shutdown hooks for the frame driver.

namespace engine {

class Device {
 public:
  // Once per frame, before the game's updates: delivers the native text
  // messages (Application) and answers the permission requests of earlier
  // frames (Permissions). Allocates nothing when there is nothing to do.
  static void Update();
  // When the app ends: tells the quit listeners, then saves and closes the
  // preference store.
  static void Shutdown();
};

}  // namespace engine
