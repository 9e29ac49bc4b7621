// Rows of the lobby's opening: the launch-link reward, and empty answers
// for a known player of the league's headphone gifts, the mail list and the
// news. They are added before every other area's rows, so an area that
// answers one in full replaces it.
#include "devserver/command_rows.h"
#include "devserver/player_state.h"
#include "devserver/url_reward_commands.h"

namespace gn::devserver {

namespace {

CommandAnswer TakeLeagueGiftAll(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  CommandAnswer answer;
  answer.resultJson = "[]";
  return answer;
}

CommandAnswer EmptyListOfUser(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  CommandAnswer answer;
  answer.resultJson = "[]";
  return answer;
}

}  // namespace

void AddLobbyCommands(CommandTable& table) {
  AddUrlRewardCommands(table);
  table.Add("LeagueWeekly", "takeLeagueGiftAll", TakeLeagueGiftAll);
  table.Add("PostBox", "getMessageList", EmptyListOfUser);
  table.Add("Promotion", "getNewsData", EmptyListOfUser);
}

}  // namespace gn::devserver
