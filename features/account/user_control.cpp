#include "features/account/user_control.h"

#include "client/command/account_tables.h"

namespace gn {
namespace {
bool& OpenedState() {
  static bool opened = false;
  return opened;
}
}  // namespace

// The account's tables (records, cards, mails) start empty with the player
// and go with it, so that nothing of one account reaches the next.
void UserControl::Open() {
  AccountTables::Close();
  OpenedState() = true;
}
void UserControl::Close() {
  AccountTables::Close();
  OpenedState() = false;
}
bool UserControl::IsOpened() { return OpenedState(); }
void UserControl::UpdateHeadphone() {}

}  // namespace gn
