#include "devserver/command_rows.h"

namespace gn::devserver {

void AddAllCommands(CommandTable& table) {
  AddAccountCommands(table);
  AddGameCommands(table);
  AddPlatformCommands(table);
  AddPromotionCommands(table);
  AddStoreCommands(table);
  AddLoginChainCommands(table);
  AddLobbyCommands(table);
}

}  // namespace gn::devserver
