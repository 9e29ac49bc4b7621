#pragma once

namespace gn::devserver {

class CommandTable;

// Arena.enterArena, refused while no arena runs.
void AddArenaCommands(CommandTable& table);

}  // namespace gn::devserver
