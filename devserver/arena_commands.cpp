// The arena on the stand-in server: no arena runs in this system, so an
// entry is refused with ARENA_IS_NOT_PROGRESS (-14015) after the user is
// checked; no other arena row is answered.
#include "devserver/arena_commands.h"

#include "devserver/command_table.h"
#include "devserver/player_state.h"

namespace gn::devserver {

void AddArenaCommands(CommandTable& table) {
  table.Add("Arena", "enterArena", [](const CommandCall& call) -> CommandAnswer {
    call.ExpectCount(3);
    call.User();
    call.Int(2);  // the arena's code
    throw CommandError(-14015, "no arena is running");
  });
}

}  // namespace gn::devserver
