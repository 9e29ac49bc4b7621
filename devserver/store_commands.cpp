// Rows of the "Store" class.
#include "devserver/command_rows.h"
#include "devserver/player_state.h"

namespace gn::devserver {

namespace {

// The player's membership rewards. The stand-in server sells no membership,
// so every player has none.
CommandAnswer GetMembership(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  CommandAnswer answer;
  answer.resultJson = "[]";
  return answer;
}

}  // namespace

void AddStoreCommands(CommandTable& table) { table.Add("Store", "getMembership", GetMembership); }

}  // namespace gn::devserver
