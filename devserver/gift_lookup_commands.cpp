// The gift flow's receiver lookup on the stand-in server: the player who has
// exactly the nickname asked for (case and all), or no result.

#include "devserver/command_rows.h"
#include "devserver/command_table.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"

namespace gn::devserver {
namespace {

// [user, token, nickname]
CommandAnswer GetUserDataWithNickname(const CommandCall& call) {
  call.ExpectCount(3);
  call.User();
  const std::string nickname = call.Text(2);
  CommandAnswer answer;
  const auto found = nickname.empty() ? std::nullopt : call.state.FindByNickname(nickname);
  if (!found) return answer;
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("objectID");
  w.Int64(found->objectId);
  j.Key("nickname");
  j.String(found->nickname);
  j.Key("specialUserCode");
  w.Int(0);
  j.Key("profileImage");
  w.Null();
  j.Key("leaderCard");
  w.Null();
  w.EndObject();
  answer.resultJson = j.Text();
  return answer;
}

}  // namespace

void AddGiftLookupCommands(CommandTable& table) {
  table.Add("Account", "getUserDataWithNickname", GetUserDataWithNickname);
}

}  // namespace gn::devserver
