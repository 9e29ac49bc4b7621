#include "devserver/command_rows.h"

namespace gn::devserver {

void AddAllCommands(CommandTable& table) {
  AddAccountCommands(table);
}

}  // namespace gn::devserver
