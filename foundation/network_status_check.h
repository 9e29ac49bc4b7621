#pragma once
// The device hooks of the game: the network state and connection kind asked of
// the app's Java helper class, the app's system settings page, and the thread
// set-up hook of the framework opening. On the desktop the engine's Android
// bridge stand-in answers the Java calls from the engine's network reachability.

#include <cstdint>

#include "engine/device/android_bridge.h"

namespace gn::Ext {

class NetworkStatusCheck {
 public:
  enum class NETWORK_STATUS_TYPE : int32_t {
    NOT_CONNECT = 0,
    WIFI = 1,
    MOBILE = 2,
  };

  // The app's current activity, looked up on first use and kept for the run.
  static const engine::JavaObject& Context();
  // Whether the device has a network connection. A missing Java class or
  // method fails the call (engine::AndroidBridgeError).
  static bool CheckStatus();
  // The connection kind; the Java answer is passed through unchanged.
  static NETWORK_STATUS_TYPE GetNetworkType();
};

}  // namespace gn::Ext

namespace gn {

class AndroidMenuMover {
 public:
  // The member's name is the tail of the Android settings action it opens.
  enum class MENU : int32_t {
    APPLICATION_DETAILS_SETTINGS = 0,
  };

  // Opens the settings screen for this app; a failure is logged as a warning.
  static void GotoMenu(MENU menu);
};

class pthread_win {
 public:
  // Nothing to set up on this platform; the framework opening calls it once.
  static void Setup() {}
};

}  // namespace gn
