#include "native/bridge/gn_native.h"

#include "native/bridge/link_port_cs.h"

namespace gn {

GNNative::Native::Native(engine::NativeLibrary& lib) : gnnative_copys(lib, "gnnative_copys") {}

GNNative::Native& GNNative::Plug() {
  static engine::NativeLibrary library(PlugName);
  static Native native(library);
  return native;
}

int32_t GNNative::gnnative_copys(int32_t key, char* buffer, int32_t bufferSize) {
  return Plug().gnnative_copys(key, buffer, bufferSize);
}

int32_t GNNative::gnnative_copys_for_iOS(int32_t key, char* buffer, int32_t bufferSize) {
  // Called from native code: a missing library answers "not found" instead of
  // letting an exception cross the C boundary.
  try {
    return gnnative_copys(key, buffer, bufferSize);
  } catch (const std::exception&) {
    return LinkPortCS::PORTLINK_ERROR_GET_NOTFOUND;
  }
}

void GNNative::Setup() { LinkPortCS::Plug().lnkp_regist_copys(&gnnative_copys_for_iOS); }

}  // namespace gn
