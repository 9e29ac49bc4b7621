/*
 * Holds the reachability in one process-wide atomic that starts as the local network; relaxed
 * order is enough because no other data is published through it.
 */
#include "engine/device/network.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<NetworkReachability>& State() {
  static std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
  return reachability;
}

}  // namespace

NetworkReachability Network::Reachability() { return State().load(std::memory_order_relaxed); }
void Network::SetReachability(NetworkReachability reachability) { State().store(reachability, std::memory_order_relaxed); }

}  // namespace engine
