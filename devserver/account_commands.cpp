// Rows of the "Account" class.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "devserver/command_rows.h"
#include "devserver/player_state.h"

namespace gn::devserver {

namespace {

CommandAnswer CreateAuthentication(const CommandCall& call) {
  PlayerRow row = call.state.CreatePlayer();
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> w(out);
  w.StartObject();
  w.Key("userObjectID");
  w.Int64(row.objectId);
  w.Key("provider");
  w.Int(0);
  w.Key("userID");
  w.String(row.userId.c_str(), static_cast<rapidjson::SizeType>(row.userId.size()));
  w.Key("localPassword");
  w.String(row.localPassword.c_str(), static_cast<rapidjson::SizeType>(row.localPassword.size()));
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = out.GetString();
  return answer;
}

// Confirms a pushed token. The client sends the token it holds: the old one,
// or the pushed one when it held none yet.
CommandAnswer ApplyAccessToken(const CommandCall& call) {
  const int64_t objectId = call.Int(0);
  const std::string token = call.Text(1);
  auto row = call.state.Find(objectId);
  if (!row) throw CommandError(kCodeNotExistUser);
  const bool holdsOld = !token.empty() && token == row->accessToken;
  const bool holdsNext = !token.empty() && token == row->nextAccessToken;
  if (!holdsOld && !holdsNext) throw CommandError(kCodeAccessTokenUnvalidate);
  call.state.ApplyNextAccessToken(objectId);
  return CommandAnswer{};
}

}  // namespace

void AddAccountCommands(CommandTable& table) {
  table.Add("Account", "createAuthentication", CreateAuthentication);
  table.Add("Account", "applyAccessToken", ApplyAccessToken);
}

}  // namespace gn::devserver
