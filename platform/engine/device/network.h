#pragma once
// The device's network reachability. The desktop reports the local network;
// tests and scripted runs set it. Cheap to read every frame; any thread.

#include <cstdint>

namespace engine {

enum class NetworkReachability : int32_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

class Network {
 public:
  static NetworkReachability Reachability();
  static void SetReachability(NetworkReachability reachability);
};

}  // namespace engine
