// Rows of the "Account" class: guest creation, login by the guest
// credential, the token refresh and its confirmation, the own profile and the
// changes of language and nickname.
#include <cstdint>

#include "devserver/command_rows.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"

namespace gn::devserver {

namespace {

constexpr int32_t kChannelAndroid = 2;
constexpr size_t kNicknameMaxBytes = 36;  // twelve characters of up to three bytes

void WritePlayer(JsonText& j, const PlayerRow& row, int64_t now) {
  auto& w = j.w();
  w.StartObject();
  j.Key("objectID");
  w.Int64(row.objectId);
  j.Key("nickname");
  j.String(row.nickname);
  j.Key("specialUserCode");
  w.Int(0);
  j.Key("profileImage");
  w.Null();
  j.Key("device");
  w.Int(kChannelAndroid);
  j.Key("language");
  w.Int(row.language);
  j.Key("tutorialStep");
  w.Int(-1);
  j.Key("lastLogin");
  w.Int64(now);
  w.EndObject();
}

Invocation PushToken(const std::string& token) {
  JsonText j;
  j.w().StartArray();
  j.String(token);
  j.w().EndArray();
  return {"refreshAccessToken", j.Text()};
}

CommandAnswer CreateAuthentication(const CommandCall& call) {
  call.ExpectCount(0);
  PlayerRow row = call.state.CreatePlayer();
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("userObjectID");
  w.Int64(row.objectId);
  j.Key("provider");
  w.Int(0);
  j.Key("userID");
  j.String(row.userId);
  j.Key("localPassword");
  j.String(row.localPassword);
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

// [authProvider, userID, localPassword, channel, version, immediately]: the
// guest credential is checked against its hash; a fresh token is pushed and
// waits for its confirmation.
CommandAnswer Login(const CommandCall& call) {
  call.ExpectCount(6);
  call.Int(0);
  const std::string userId = call.Text(1);
  const std::string password = call.Text(2);
  call.Int(3);
  call.Text(4);
  call.Flag(5);
  auto row = call.state.FindByCredential(userId, password);
  if (!row) throw CommandError(kCodeNotExistAuthInfo, "unknown credential");
  const std::string token = call.state.IssueNextAccessToken(row->objectId);
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("specialUserCode");
  w.Int(0);
  j.Key("nickname");
  j.String(row->nickname);
  j.Key("authObjectID");
  w.Int64(row->objectId);
  j.Key("createdAt");
  w.Int64(row->createdAt);
  j.Key("user");
  WritePlayer(j, *row, call.state.Now());
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  answer.invoke.push_back(PushToken(token));
  return answer;
}

CommandAnswer RefreshAccessToken(const CommandCall& call) {
  call.ExpectCount(2);
  PlayerRow row = call.User();
  CommandAnswer answer;
  answer.invoke.push_back(PushToken(call.state.IssueNextAccessToken(row.objectId)));
  return answer;
}

// Confirms a pushed token. The client sends the token it holds: the old one
// (in force or expired: the renewal after an expiry confirms with it), or the
// pushed one when it held none yet.
CommandAnswer ApplyAccessToken(const CommandCall& call) {
  call.ExpectCount(2);
  const int64_t objectId = call.Int(0);
  const std::string token = call.Text(1);
  if (!call.state.Find(objectId)) throw CommandError(kCodeNotExistUser);
  const bool holdsOld = call.state.CheckAccessToken(objectId, token) != TokenCheck::Unknown;
  const bool holdsNext = call.state.CheckNextAccessToken(objectId, token);
  if (!holdsOld && !holdsNext) throw CommandError(kCodeAccessTokenUnvalidate);
  if (!call.state.ApplyNextAccessToken(objectId)) throw CommandError(kCodeAccessTokenUnvalidate, "no pushed token");
  return CommandAnswer{};
}

CommandAnswer GetUserData(const CommandCall& call) {
  call.ExpectCount(2);
  PlayerRow row = call.User();
  JsonText j;
  j.w().StartObject();
  j.Key("user");
  WritePlayer(j, row, call.state.Now());
  j.Key("nickname");
  j.String(row.nickname);
  j.w().EndObject();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

CommandAnswer ChangeLanguage(const CommandCall& call) {
  call.ExpectCount(3);
  PlayerRow row = call.User();
  const int64_t language = call.Int(2);
  if (language < INT16_MIN || language > INT16_MAX) throw CommandError(kCodeExcept, "language out of range");
  call.state.SetLanguage(row.objectId, static_cast<int32_t>(language));
  return CommandAnswer{};
}

CommandAnswer ChangeNickname(const CommandCall& call) {
  call.ExpectCount(3);
  PlayerRow row = call.User();
  const std::string nickname = call.Text(2);
  if (nickname.empty() || nickname.size() > kNicknameMaxBytes || nickname.find_first_not_of(' ') == std::string::npos)
    throw CommandError(kCodeBadNickname, "bad nickname");
  call.state.SetNickname(row.objectId, nickname);
  return CommandAnswer{};
}

}  // namespace

void AddAccountCommands(CommandTable& table) {
  table.Add("Account", "createAuthentication", CreateAuthentication);
  table.Add("Account", "login", Login);
  table.Add("Account", "refreshAccessToken", RefreshAccessToken);
  table.Add("Account", "applyAccessToken", ApplyAccessToken);
  table.Add("Account", "getUserData", GetUserData);
  table.Add("Account", "changeLanguage", ChangeLanguage);
  table.Add("Account", "changeNickname", ChangeNickname);
}

}  // namespace gn::devserver
