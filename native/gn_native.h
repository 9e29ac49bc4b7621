#pragma once
// The game's own native library as the system bridge sees it. For now only
// the set-up call; the keyed-string provider comes with the native bridges.

namespace gn {

class GNNative {
 public:
  // Registers the keyed-string provider with the system bridge.
  static void Setup();
  static bool IsSetup();
};

}  // namespace gn
