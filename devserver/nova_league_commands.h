#pragma once
// The nova league's week on the stand-in server: seven songs drawn from the
// catalogue per league week and kept, the player's own week (changed songs,
// change counts, scores and plays per day), and the paid song change.

namespace gn::devserver {

class CommandTable;

// NovaLeague.getWeekPlayMusic and NovaLeague.changeMusic.
void AddNovaLeagueCommands(CommandTable& table);

}  // namespace gn::devserver
