#pragma once
// The game's own small native library "gnnative": its keyed-text provider,
// which Setup registers with the system bridge before the ciphers open.

#include <cstdint>

#include "native/bridge/plug_entry.h"

namespace gn {

class GNNative {
 public:
  GNNative() = delete;

  static constexpr const char* PlugName = "gnnative";
  static constexpr const char* GNNATIVE_VERSION = "1.0.1";

  struct Native {
    explicit Native(engine::NativeLibrary& lib);
    PlugEntry<int32_t(int32_t, char*, int32_t)> gnnative_copys;
    void RestoreAll() { gnnative_copys.Restore(); }
  };
  static Native& Plug();

  static int32_t gnnative_copys(int32_t key, char* buffer, int32_t bufferSize);
  // The provider handed to the bridge: forwards to gnnative_copys.
  static int32_t gnnative_copys_for_iOS(int32_t key, char* buffer, int32_t bufferSize);
  static void Setup();
};

// An empty class.
class GNIP {
 public:
  GNIP() = default;
};

}  // namespace gn
