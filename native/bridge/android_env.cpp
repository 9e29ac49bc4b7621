/*
 * Reaches the Java helpers through the engine's bridge. Loading takes the activity first, then its
 * asset manager, and passes that on to the helper class; unloading needs only the class name.
 */
#include "native/bridge/android_env.h"

namespace gn {

engine::JavaObject AndroidEnv::CurrentActivity(const std::string& activityClassPath) {
  return engine::AndroidBridge::GetStatic<engine::JavaObject>(activityClassPath, "currentActivity");
}

void AndroidEnv::LoadAssetManager(const std::string& activityClassPath, const std::string& envClass) {
  auto assets = engine::AndroidBridge::Call<engine::JavaObject>(CurrentActivity(activityClassPath), "getAssets");
  engine::AndroidBridge::CallStatic(envClass, "loadAssetManager", assets);
}

void AndroidEnv::UnloadAssetManager(const std::string& envClass) {
  engine::AndroidBridge::CallStatic(envClass, "unloadAssetManager");
}

}  // namespace gn
