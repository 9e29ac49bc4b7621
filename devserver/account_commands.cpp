// Rows of the "Account" class: guest creation, login by the guest
// credential, the token refresh and its confirmation, the own profile and the
// changes of language and nickname.
#include <cstdint>
#include <vector>

#include "devserver/command_rows.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"

namespace gn::devserver {

namespace {

constexpr int32_t kChannelAndroid = 2;
constexpr int32_t kCodeDuplicateNickname = -5000;
constexpr int32_t kCodeDuplicateAccount = -5007;

// Decodes UTF-8; false for a malformed text.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((n >> 6) != 2) return false;
      cp = (cp << 6) | (n & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

bool IsWhiteSpace(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// A nickname: 2 to 12 UTF-16 units, no white space and no control character.
bool IsValidNickname(const std::string& nickname) {
  std::vector<uint32_t> points;
  if (!DecodeUtf8(nickname, points)) return false;
  size_t units = 0;
  for (uint32_t c : points) {
    if (IsWhiteSpace(c) || c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    units += c > 0xFFFF ? 2 : 1;
  }
  return units >= 2 && units <= 12;
}

void WritePlayer(JsonText& j, const PlayerRow& row, int64_t now, const Wallet& wallet) {
  auto& w = j.w();
  w.StartObject();
  j.Key("objectID");
  w.Int64(row.objectId);
  j.Key("nickname");
  j.String(row.nickname);
  j.Key("specialUserCode");
  w.Int(0);
  j.Key("profileCode");
  w.Null();
  j.Key("leaderCard");
  w.Null();
  j.Key("device");
  w.Int(kChannelAndroid);
  j.Key("language");
  w.Int(row.language);
  j.Key("tutorialStep");
  w.Int(row.tutorialStep);
  j.Key("cardInvenExpandCount");
  w.Int(0);
  j.Key("maxCardInvenCount");
  w.Int(row.maxCardInvenCount);
  for (const char* key : {"diamond", "freeDiamond", "rhythmPoint", "freeRhythmPoint", "headphone"}) {
    j.Key(key);
    w.Int64(wallet.Get(row.objectId, key));
  }
  j.Key("freeHeadphone");
  w.Int(row.freeHeadphone);
  j.Key("nicknameChanger");
  w.Int(0);
  j.Key("lastHeadphoneCharge");
  w.Int64(row.lastHeadphoneCharge);
  for (const char* key : {"vintreCoin", "freeVintreCoin", "themeChanger"}) {
    j.Key(key);
    w.Int64(wallet.Get(row.objectId, key));
  }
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
  WritePlayer(j, *row, call.state.Now(), Wallet(call.state.db()));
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
  WritePlayer(j, row, call.state.Now(), Wallet(call.state.db()));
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
  if (!IsValidNickname(nickname)) throw CommandError(kCodeBadNickname, "bad nickname");
  auto holder = call.state.FindByNickname(nickname);
  if (holder && holder->objectId != row.objectId) throw CommandError(kCodeDuplicateNickname, "nickname taken");
  call.state.SetNickname(row.objectId, nickname);
  return CommandAnswer{};
}

CommandAnswer IsValidNicknameCall(const CommandCall& call) {
  call.ExpectCount(3);
  call.User();
  const std::string nickname = call.Text(2);
  if (!IsValidNickname(nickname)) throw CommandError(kCodeBadNickname, "bad nickname");
  if (call.state.FindByNickname(nickname)) throw CommandError(kCodeDuplicateNickname, "nickname taken");
  return CommandAnswer{};
}

// [authProvider, userID, password, nickname, languageCode, channel]: names the
// guest whose credential this is.
CommandAnswer CreateAccount(const CommandCall& call) {
  call.ExpectCount(6);
  call.Int(0);
  const std::string userId = call.Text(1);
  const std::string password = call.Text(2);
  const std::string nickname = call.Text(3);
  const int64_t language = call.Int(4);
  call.Int(5);
  auto row = call.state.FindByCredential(userId, password);
  if (!row) throw CommandError(kCodeNotExistAuthInfo, "unknown credential");
  if (row->accountMade) throw CommandError(kCodeDuplicateAccount, "account already made");
  if (!IsValidNickname(nickname)) throw CommandError(kCodeBadNickname, "bad nickname");
  if (call.state.FindByNickname(nickname)) throw CommandError(kCodeDuplicateNickname, "nickname taken");
  if (language < 0 || language > 2) throw CommandError(kCodeExcept, "language out of range");
  call.state.MakeAccount(row->objectId, nickname, static_cast<int32_t>(language));
  return CommandAnswer{};
}

// The profile pictures bought: none can be bought yet.
CommandAnswer GetBuyProfileImage(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  CommandAnswer answer;
  answer.resultJson = "[]";
  return answer;
}

// [userObjectID]: no diamonds are sold yet, so none are paid.
CommandAnswer GetPaidDiamonds(const CommandCall& call) {
  call.ExpectCount(1);
  if (!call.state.Find(call.Int(0))) throw CommandError(kCodeNotExistUser);
  CommandAnswer answer;
  answer.resultJson = R"({"paidDiamond":0})";
  return answer;
}

// [userObjectID, advertising id, platform]: nothing is kept of it.
CommandAnswer ChangeADID(const CommandCall& call) {
  call.ExpectCount(3);
  if (!call.state.Find(call.Int(0))) throw CommandError(kCodeNotExistUser);
  call.Text(1);
  call.Int(2);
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
  table.Add("Account", "isValidNickname", IsValidNicknameCall);
  table.Add("Account", "createAccount", CreateAccount);
  table.Add("Account", "getBuyProfileImage", GetBuyProfileImage);
  table.Add("Account", "getPaidDiamonds", GetPaidDiamonds);
  table.Add("Account", "changeADID", ChangeADID);
}

}  // namespace gn::devserver
