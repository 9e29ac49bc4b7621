#include "features/account/login_control.h"

#include "features/account/user_control.h"

namespace gn {
namespace {
bool& OpenedState() {
  static bool opened = false;
  return opened;
}
}  // namespace

void LoginControl::Open() { OpenedState() = true; }
bool LoginControl::IsOpened() { return OpenedState(); }
bool LoginControl::IsLogined() { return UserControl::IsOpened(); }

}  // namespace gn
