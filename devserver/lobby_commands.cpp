// Rows the lobby's opening calls that no other area answers yet: the ad
// settings, the game-master events, the league's headphone gifts, the mail
// list and the news. This server's content holds none of them yet, so each
// answers an empty list for a known player. They are added before every
// other area's rows, so an area that answers one in full replaces it.
#include "devserver/command_rows.h"
#include "devserver/player_state.h"

namespace gn::devserver {

namespace {

CommandAnswer GetAdminInfo(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  CommandAnswer answer;
  answer.resultJson = "[]";
  return answer;
}

// [the client's notice version]: no user prefix.
CommandAnswer GetGMEventInfo(const CommandCall& call) {
  call.ExpectCount(1);
  CommandAnswer answer;
  answer.resultJson = R"({"gmEventList":[],"version":0})";
  return answer;
}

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
  table.Add("Promotion", "getAdminInfo", GetAdminInfo);
  table.Add("Promotion", "getGMEventInfo", GetGMEventInfo);
  table.Add("LeagueWeekly", "takeLeagueGiftAll", TakeLeagueGiftAll);
  table.Add("PostBox", "getMessageList", EmptyListOfUser);
  table.Add("Promotion", "getNewsData", EmptyListOfUser);
}

}  // namespace gn::devserver
