/*
 * Records in one process-wide flag that Setup ran; nothing here clears it again.
 */
#include "native/gn_native.h"

namespace gn {
namespace {
struct GNNativeState {
  bool setup = false;
};
GNNativeState& State() {
  static GNNativeState state;
  return state;
}
}  // namespace

void GNNative::Setup() { State().setup = true; }
bool GNNative::IsSetup() { return State().setup; }

}  // namespace gn
