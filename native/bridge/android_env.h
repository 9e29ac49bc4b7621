#pragma once
// The native libraries' Android helper classes, reached through the engine's
// Android bridge: the current activity of the player class, and the hand-over
// of the package's asset manager to a helper class ("loadAssetManager") and
// back ("unloadAssetManager"). A build without the class fails the call with
// the bridge's error.

#include <string>

#include "engine/device/android_bridge.h"

namespace gn {

class AndroidEnv {
 public:
  static engine::JavaObject CurrentActivity(const std::string& activityClassPath);
  static void LoadAssetManager(const std::string& activityClassPath, const std::string& envClass);
  static void UnloadAssetManager(const std::string& envClass);
};

}  // namespace gn
