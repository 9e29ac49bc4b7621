// Rows the lobby's opening calls that no other area answers yet: the ad
// settings, the game-master events and the league's headphone gifts. This
// server's content holds no ad settings, no game-master events and no gifts
// between players, so each answers an empty list for a known player.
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

}  // namespace

void AddLobbyCommands(CommandTable& table) {
  table.Add("Promotion", "getAdminInfo", GetAdminInfo);
  table.Add("Promotion", "getGMEventInfo", GetGMEventInfo);
  table.Add("LeagueWeekly", "takeLeagueGiftAll", TakeLeagueGiftAll);
}

}  // namespace gn::devserver
