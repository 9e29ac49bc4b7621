#include "devserver/command_rows.h"

namespace gn::devserver {

void AddAllCommands(CommandTable& table) {
  // First: an area that answers one of these rows in full replaces it.
  AddLobbyCommands(table);
  AddAccountCommands(table);
  AddProfileCommands(table);
  AddGameCommands(table);
  AddFavoriteCommands(table);
  AddPlatformCommands(table);
  AddPromotionCommands(table);
  AddLoginChainCommands(table);
  AddGiftLookupCommands(table);
}

}  // namespace gn::devserver
