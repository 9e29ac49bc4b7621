// Rows of the "Account" class: guest creation, login by the guest
// credential, the token refresh and its confirmation, the own profile and the
// changes of language and nickname.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/attendance_commands.h"
#include "devserver/command_rows.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {

namespace {

constexpr int32_t kChannelAndroid = 2;
constexpr int32_t kCodeDuplicateNickname = -5000;
constexpr int32_t kCodeDuplicateAccount = -5007;
constexpr int32_t kCodeNotEnoughDiamond = -6001;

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

// A hexadecimal range end of the master data (an optional "0x"); none when
// it is not one.
std::optional<int64_t> HexEnd(const rapidjson::Value& row, const char* name) {
  const auto found = row.FindMember(name);
  if (found == row.MemberEnd() || !found->value.IsString()) return std::nullopt;
  std::string text = found->value.GetString();
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
  if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return std::nullopt;
  return std::stoll(text, nullptr, 16);
}

// Whether some range of the master data's input ranges holds the UTF-16 unit;
// without a range table every unit is allowed. Rows that are not hexadecimal
// are passed over, as the game does.
bool InAllowedRange(const MasterData* master, uint32_t unit) {
  if (!master || !master->Has("InputCharRangeData")) return true;
  for (const rapidjson::Value* row : master->Rows("InputCharRangeData")) {
    const auto lo = HexEnd(*row, "min");
    const auto hi = HexEnd(*row, "max");
    if (lo && hi && *lo <= unit && unit <= *hi) return true;
  }
  return false;
}

// Whether a keyword of the word filter occurs in the text (ASCII letters
// compared without case).
bool HasFilteredWord(const MasterData* master, const std::string& text) {
  if (!master) return false;
  const auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  const std::string haystack = lower(text);
  for (const rapidjson::Value* row : master->Rows("WordFilterData")) {
    const auto found = row->FindMember("keyword");
    if (found == row->MemberEnd() || !found->value.IsString() || found->value.GetStringLength() == 0) continue;
    if (haystack.find(lower(found->value.GetString())) != std::string::npos) return true;
  }
  return false;
}

// A nickname: 2 to 12 UTF-16 units, no white space and no control character,
// every unit in the master data's input ranges and no filtered word.
bool IsValidNickname(const std::string& nickname, const MasterData* master = nullptr) {
  std::vector<uint32_t> points;
  if (!DecodeUtf8(nickname, points)) return false;
  size_t units = 0;
  for (uint32_t c : points) {
    if (IsWhiteSpace(c) || c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c > 0xFFFF) {
      const uint32_t offset = c - 0x10000;
      if (!InAllowedRange(master, 0xD800 + (offset >> 10)) || !InAllowedRange(master, 0xDC00 + (offset & 0x3FF)))
        return false;
    } else if (!InAllowedRange(master, c)) {
      return false;
    }
    units += c > 0xFFFF ? 2 : 1;
  }
  return units >= 2 && units <= 12 && !HasFilteredWord(master, nickname);
}

// A GameConfig value (integer, else the float truncated), or the fallback.
int64_t ConfigValue(const MasterData* master, int64_t code, int64_t fallback) {
  const rapidjson::Value* row = master ? master->Find("GameConfigData", code) : nullptr;
  if (!row) return fallback;
  const auto member = [row](const char* name) -> const rapidjson::Value* {
    const auto found = row->FindMember(name);
    return found == row->MemberEnd() ? nullptr : &found->value;
  };
  if (const auto* v = member("integerValue"); v && v->IsInt64()) return v->GetInt64();
  if (const auto* v = member("floatValue"); v && v->IsNumber()) return static_cast<int64_t>(v->GetDouble());
  return fallback;
}

}  // namespace

// The play energy the game would hold now: one free unit per regeneration
// period since the last charge, up to the regeneration level (GameConfig 3
// and 6, 300000 ms and 5 by default), the elapsed part of a period carried
// while below the level. The row and the store change together, so the
// game and the server agree after a restart.
PlayerRow Regenerated(const CommandCall& call, PlayerRow row) {
  int64_t term = ConfigValue(call.master, 3, 300000);
  if (term <= 0) term = 300000;
  const int64_t level = ConfigValue(call.master, 6, 5);
  const int64_t now = call.state.Now();
  const int64_t paid = Wallet(call.state.db()).Get(row.objectId, "headphone");
  if (paid + row.freeHeadphone >= level || now < row.lastHeadphoneCharge + term) return row;
  const int64_t elapsed = now - row.lastHeadphoneCharge;
  const int64_t units = elapsed / term;
  if (paid + row.freeHeadphone + units < level) {
    row.freeHeadphone += static_cast<int32_t>(units);
    row.lastHeadphoneCharge = now - elapsed % term;
  } else {
    row.freeHeadphone = static_cast<int32_t>(level - paid);
    row.lastHeadphoneCharge = now;
  }
  call.state.SetHeadphones(row.objectId, row.freeHeadphone, row.lastHeadphoneCharge);
  return row;
}

// The player record of the login answer (also the social login's).
void WritePlayer(JsonText& j, const PlayerRow& row, int64_t now, const Wallet& wallet, sqlite3* db) {
  auto& w = j.w();
  w.StartObject();
  j.Key("objectID");
  w.Int64(row.objectId);
  j.Key("nickname");
  j.String(row.nickname);
  j.Key("specialUserCode");
  w.Int(0);
  j.Key("profileCode");
  if (const auto worn = WornProfileCode(db, row.objectId))
    w.Int(*worn);
  else
    w.Null();
  j.Key("leaderCard");
  w.Null();
  j.Key("device");
  w.Int(kChannelAndroid);
  j.Key("language");
  w.Int(row.language);
  j.Key("tutorialStep");
  w.Int(row.tutorialStep);
  // Granted inventory room widens the base room; the client reads the sum.
  const int64_t expanded = wallet.Get(row.objectId, "cardInvenExpandCount");
  j.Key("cardInvenExpandCount");
  w.Int64(expanded);
  j.Key("maxCardInvenCount");
  w.Int64(row.maxCardInvenCount + expanded);
  for (const char* key : {"diamond", "freeDiamond", "rhythmPoint", "freeRhythmPoint", "headphone"}) {
    j.Key(key);
    w.Int64(wallet.Get(row.objectId, key));
  }
  j.Key("freeHeadphone");
  w.Int(row.freeHeadphone);
  j.Key("nicknameChanger");
  w.Int64(wallet.Get(row.objectId, "nicknameChanger"));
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

namespace {

Invocation PushToken(const std::string& token) {
  JsonText j;
  j.w().StartArray();
  j.String(token);
  j.w().EndArray();
  return {"refreshAccessToken", j.Text()};
}

// A game setting's integer from the master data's GameConfigData row.
std::optional<int32_t> ConfigInt(const MasterData* master, int64_t code) {
  const rapidjson::Value* row = master ? master->Find("GameConfigData", code) : nullptr;
  if (row == nullptr) return std::nullopt;
  const auto value = row->FindMember("integerValue");
  if (value == row->MemberEnd() || !value->value.IsInt()) return std::nullopt;
  return value->value.GetInt();
}

// A new guest's free play energy (MAX_RECHARGABBLE_HEADPHONE, setting 6) and
// card room (INIT_MAX_CARD_INVENTORY, setting 4) from the master data; the
// game's defaults where the master data has no such row.
NewPlayer NewPlayerFrom(const MasterData* master) {
  NewPlayer start;
  start.freeHeadphone = ConfigInt(master, 6).value_or(start.freeHeadphone);
  start.maxCardInvenCount = ConfigInt(master, 4).value_or(start.maxCardInvenCount);
  return start;
}

CommandAnswer CreateAuthentication(const CommandCall& call) {
  call.ExpectCount(0);
  PlayerRow row = call.state.CreatePlayer(NewPlayerFrom(call.master));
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
// guest credential or a member's address and password is checked against its
// hash; a fresh token is pushed and
// waits for its confirmation.
CommandAnswer Login(const CommandCall& call) {
  call.ExpectCount(6);
  call.Int(0);
  const std::string userId = call.Text(1);
  const std::string password = call.Text(2);
  call.Int(3);
  call.Text(4);
  call.Flag(5);
  std::optional<PlayerRow> row;
  const CredentialCheck check = call.state.CheckLogin(userId, password, &row);
  // A member's known address with a wrong password is told apart; a guest's
  // issued credential is either known or not.
  if (check == CredentialCheck::WrongCredential && call.state.FindByUserId(userId)->provider == kProviderMembership)
    throw CommandError(kCodeAuthProviderFail, "wrong password");
  if (check != CredentialCheck::Ok) throw CommandError(kCodeNotExistAuthInfo, "unknown credential");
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
  WritePlayer(j, Regenerated(call, *row), call.state.Now(), Wallet(call.state.db()), call.state.db());
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  answer.invoke.push_back(PushToken(token));
  AttendanceAtLogin(call, row->objectId, answer);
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
  int64_t objectId = call.Int(0);
  const std::string token = call.Text(1);
  const auto holds = [&](int64_t id) {
    return call.state.Find(id) &&
           (call.state.CheckAccessToken(id, token) != TokenCheck::Unknown || call.state.CheckNextAccessToken(id, token));
  };
  // A login confirms its pushed token before the client has read its own id
  // from the answer: it names the account the device held before (none once
  // that was forgotten, the earlier one after a switch to another account).
  // A pushed token that player does not hold names its own player.
  if (!holds(objectId))
    if (const std::optional<int64_t> owner = call.state.FindByNextAccessToken(token)) objectId = *owner;
  if (!call.state.Find(objectId)) throw CommandError(kCodeNotExistUser);
  if (!holds(objectId)) throw CommandError(kCodeAccessTokenUnvalidate);
  if (!call.state.ApplyNextAccessToken(objectId)) throw CommandError(kCodeAccessTokenUnvalidate, "no pushed token");
  return CommandAnswer{};
}

CommandAnswer GetUserData(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow row = Regenerated(call, call.User());
  JsonText j;
  j.w().StartObject();
  j.Key("user");
  WritePlayer(j, row, call.state.Now(), Wallet(call.state.db()), call.state.db());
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
  if (!IsValidNickname(nickname, call.master)) throw CommandError(kCodeBadNickname, "bad nickname");
  auto holder = call.state.FindByNickname(nickname);
  if (holder && holder->objectId != row.objectId) throw CommandError(kCodeDuplicateNickname, "nickname taken");
  // One nickname changer, or without one the price in diamonds (free ones
  // first), taken together with the new name.
  sqlite3* db = call.state.db();
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    Wallet wallet(db);
    if (!wallet.Take(row.objectId, "nicknameChanger", 1) &&
        !wallet.Spend(row.objectId, "freeDiamond", "diamond", ConfigValue(call.master, 7, 50)))
      throw CommandError(kCodeNotEnoughDiamond, "not enough diamonds");
    call.state.SetNickname(row.objectId, nickname);
    sql::Exec(db, "COMMIT");
  } catch (...) {
    sql::Exec(db, "ROLLBACK");
    throw;
  }
  return CommandAnswer{};
}

CommandAnswer IsValidNicknameCall(const CommandCall& call) {
  call.ExpectCount(3);
  call.User();
  const std::string nickname = call.Text(2);
  if (!IsValidNickname(nickname, call.master)) throw CommandError(kCodeBadNickname, "bad nickname");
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
  if (!IsValidNickname(nickname, call.master)) throw CommandError(kCodeBadNickname, "bad nickname");
  if (call.state.FindByNickname(nickname)) throw CommandError(kCodeDuplicateNickname, "nickname taken");
  if (language < 0 || language > 2) throw CommandError(kCodeExcept, "language out of range");
  call.state.MakeAccount(row->objectId, nickname, static_cast<int32_t>(language));
  return CommandAnswer{};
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
  table.Add("Account", "getPaidDiamonds", GetPaidDiamonds);
  table.Add("Account", "changeADID", ChangeADID);
}

}  // namespace gn::devserver
