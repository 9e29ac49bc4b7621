#include "features/account/user_control.h"

namespace gn {
namespace {
bool& OpenedState() {
  static bool opened = false;
  return opened;
}
}  // namespace

void UserControl::Open() { OpenedState() = true; }
void UserControl::Close() { OpenedState() = false; }
bool UserControl::IsOpened() { return OpenedState(); }
void UserControl::UpdateHeadphone() {}

}  // namespace gn
