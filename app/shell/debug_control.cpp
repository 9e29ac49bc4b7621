#include "app/shell/debug_control.h"

namespace gn {
namespace {
bool& OpenedState() {
  static bool opened = false;
  return opened;
}
}  // namespace

void DebugControl::Open() { OpenedState() = true; }
void DebugControl::Close() { OpenedState() = false; }
bool DebugControl::IsOpened() { return OpenedState(); }

}  // namespace gn
