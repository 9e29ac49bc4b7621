// Rows of the "Account" class for social identities: whether an identity has
// an account, the social login (also the token renewal of a social account),
// the account made for a new identity, binding an identity to the logged-in
// account and removing it again, and the Apple check, which fails (no Apple
// sign-in here).
//
// There is no Google or Facebook service here: the identities are the test
// sign-in's, whose tokens carry the provider, the user id, the e-mail and an
// expiry, signed with HMAC-SHA256 under the test setting
// GLINTNOVA_SIGN_IN_TEST_KEY that the game's test sign-in shares. Only a
// token that verifies is accepted. An identity binds to one account, kept in
// the table sns_binding; tokens themselves are never kept.
#include "devserver/sns_commands.h"

#include <openssl/crypto.h>
#include <openssl/hmac.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "devserver/attendance_commands.h"
#include "devserver/command_rows.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {

namespace {

constexpr int32_t kChannelGoogle = 0;
constexpr int32_t kChannelFacebook = 1;
constexpr int32_t kCodeUnknownSnsChannel = -3100;
constexpr int32_t kCodeGoogleVerifyFail = -3101;
constexpr int32_t kCodeGoogleInvalidToken = -3102;
constexpr int32_t kCodeGoogleExpired = -3103;
constexpr int32_t kCodeConnectedAnotherAccount = -3104;
constexpr int32_t kCodeFacebookVerifyFail = -3105;
constexpr int32_t kCodeFacebookExpired = -3106;
constexpr int32_t kCodeSnsLoginFail = -3107;

std::string TrimBlanks(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  const size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(start, end - start + 1);
}

std::optional<std::string> FromHex(const std::string& hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return bytes;
}

std::string MacHex(const std::string& key, const std::string& payload) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(payload.data()),
       payload.size(), mac, &size);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[mac[i] >> 4];
    hex += kDigits[mac[i] & 0x0F];
  }
  return hex;
}

int32_t MalformedCode(int32_t channel) { return channel == kChannelGoogle ? kCodeGoogleInvalidToken : kCodeFacebookVerifyFail; }
int32_t BadSignatureCode(int32_t channel) { return channel == kChannelGoogle ? kCodeGoogleVerifyFail : kCodeFacebookVerifyFail; }
int32_t ExpiredCode(int32_t channel) { return channel == kChannelGoogle ? kCodeGoogleExpired : kCodeFacebookExpired; }

struct Binding {
  int32_t channel = 0;
  std::string subject;
  std::string email;
};

void EnsureTables(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS sns_binding (channel INTEGER NOT NULL, subject TEXT NOT NULL, "
            "object_id INTEGER NOT NULL, PRIMARY KEY (channel, subject));"
            "CREATE TABLE IF NOT EXISTS sns_disconnect (object_id INTEGER PRIMARY KEY);");
}

std::optional<int64_t> BoundAccount(sqlite3* db, int32_t channel, const std::string& subject) {
  auto stmt = sql::Prepare(db, "SELECT object_id FROM sns_binding WHERE channel = ? AND subject = ?");
  sqlite3_bind_int(stmt.get(), 1, channel);
  sqlite3_bind_text(stmt.get(), 2, subject.c_str(), static_cast<int>(subject.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(stmt.get(), 0);
}

std::optional<std::string> BoundSubject(sqlite3* db, int64_t objectId, int32_t channel) {
  auto stmt = sql::Prepare(db, "SELECT subject FROM sns_binding WHERE object_id = ? AND channel = ?");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  sqlite3_bind_int(stmt.get(), 2, channel);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
}

void DeleteBindings(sqlite3* db, int64_t objectId) {
  auto stmt = sql::Prepare(db, "DELETE FROM sns_binding WHERE object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  sql::StepDone(db, stmt.get());
}

void Bind(sqlite3* db, const Binding& identity, int64_t objectId) {
  auto stmt = sql::Prepare(db, "INSERT OR REPLACE INTO sns_binding (channel, subject, object_id) VALUES (?, ?, ?)");
  sqlite3_bind_int(stmt.get(), 1, identity.channel);
  sqlite3_bind_text(stmt.get(), 2, identity.subject.c_str(), static_cast<int>(identity.subject.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int64(stmt.get(), 3, objectId);
  sql::StepDone(db, stmt.get());
}

// The account the identity is bound to; a binding whose player is gone (the
// player left) is removed and counts as none.
std::optional<PlayerRow> AccountOf(const CommandCall& call, const Binding& identity) {
  const auto bound = BoundAccount(call.state.db(), identity.channel, identity.subject);
  if (!bound) return std::nullopt;
  auto row = call.state.Find(*bound);
  if (!row) DeleteBindings(call.state.db(), *bound);
  return row;
}

class SnsRows {
 public:
  SnsRows(CommandTable& table, std::string key) : table_(table), key_(std::move(key)) {}

  // The identity of a token that verifies for the channel; else the
  // channel's code (malformed, bad signature, expired).
  Binding Verify(const CommandCall& call, int32_t channel, const std::string& token) const {
    if (channel != kChannelGoogle && channel != kChannelFacebook)
      throw CommandError(kCodeUnknownSnsChannel, "unknown social channel");
    const std::string prefix = "gnt1.";
    const size_t dot = token.find('.', prefix.size());
    if (token.compare(0, prefix.size(), prefix) != 0 || dot == std::string::npos)
      throw CommandError(MalformedCode(channel), "malformed token");
    const auto payload = FromHex(token.substr(prefix.size(), dot - prefix.size()));
    const std::string mac = token.substr(dot + 1);
    if (!payload) throw CommandError(MalformedCode(channel), "malformed token");
    std::vector<std::string> lines;
    for (size_t from = 0;;) {
      const size_t end = payload->find('\n', from);
      lines.push_back(payload->substr(from, end == std::string::npos ? std::string::npos : end - from));
      if (end == std::string::npos) break;
      from = end + 1;
    }
    if (lines.size() != 4 || lines[1].empty() || lines[3].empty() ||
        lines[3].find_first_not_of("0123456789") != std::string::npos || lines[3].size() > 18)
      throw CommandError(MalformedCode(channel), "malformed token");
    // Without the key no token verifies.
    const std::string expected = key_.empty() ? std::string() : MacHex(key_, *payload);
    if (expected.empty() || mac.size() != expected.size() ||
        CRYPTO_memcmp(mac.data(), expected.data(), expected.size()) != 0)
      throw CommandError(BadSignatureCode(channel), "token signature does not verify");
    const std::string provider = channel == kChannelGoogle ? "google" : "facebook";
    if (lines[0] != provider) throw CommandError(BadSignatureCode(channel), "token of another provider");
    if (std::stoll(lines[3]) <= call.state.Now()) throw CommandError(ExpiredCode(channel), "token expired");
    EnsureTables(call.state.db());
    return Binding{channel, lines[1], lines[2]};
  }

  // [channel, token]: {"isSigned"} whether the identity has an account.
  CommandAnswer CheckSns(const CommandCall& call) const {
    call.ExpectCount(2);
    const Binding identity = Verify(call, static_cast<int32_t>(call.Int(0)), call.Text(1));
    CommandAnswer answer;
    answer.resultJson = AccountOf(call, identity) ? R"({"isSigned":true})" : R"({"isSigned":false})";
    return answer;
  }

  // [channel, token, device, version]: the login of the identity's account,
  // answered as a login with a pushed token; the renewal of a social
  // account's token is the same call.
  CommandAnswer LoginSns(const CommandCall& call) const {
    call.ExpectCount(4);
    const int32_t channel = static_cast<int32_t>(call.Int(0));
    const std::string token = call.Text(1);
    call.Int(2);
    call.Text(3);
    const Binding identity = Verify(call, channel, token);
    const auto row = AccountOf(call, identity);
    if (!row || !row->accountMade) throw CommandError(kCodeNotExistAuthInfo, "no account for this identity");
    const PlayerRow player = Regenerated(call, *row);
    const std::string next = call.state.IssueNextAccessToken(player.objectId);
    JsonText j;
    auto& w = j.w();
    w.StartObject();
    j.Key("specialUserCode");
    w.Int(0);
    j.Key("nickname");
    j.String(player.nickname);
    j.Key("authObjectID");
    w.Int64(player.objectId);
    j.Key("createdAt");
    w.Int64(player.createdAt);
    j.Key("user");
    WritePlayer(j, player, call.state.Now(), Wallet(call.state.db()), call.state.db());
    w.EndObject();
    CommandAnswer answer;
    answer.resultJson = j.Text();
    JsonText push;
    push.w().StartArray();
    push.String(next);
    push.w().EndArray();
    answer.invoke.push_back({"refreshAccessToken", push.Text()});
    AttendanceAtLogin(call, player.objectId, answer);
    return answer;
  }

  // [authProvider, userID, password, channel, token, nickname, language,
  // device]: the fresh guest of createAuthentication gets its account as
  // createAccount makes it, bound to the identity.
  CommandAnswer CreateSnsAccount(const CommandCall& call) const {
    call.ExpectCount(8);
    const int64_t provider = call.Int(0);
    const std::string userId = call.Text(1);
    const std::string password = call.Text(2);
    const int32_t channel = static_cast<int32_t>(call.Int(3));
    const std::string token = call.Text(4);
    const std::string nickname = call.Text(5);
    const int64_t language = call.Int(6);
    const int64_t device = call.Int(7);
    const Binding identity = Verify(call, channel, token);
    if (AccountOf(call, identity)) throw CommandError(kCodeConnectedAnotherAccount, "identity already bound");
    const CommandTable::Handler* create = table_.Find("Account", "createAccount");
    if (create == nullptr) throw CommandError(kCodeExcept, "no account creation");
    rapidjson::Document params(rapidjson::kArrayType);
    auto& a = params.GetAllocator();
    params.PushBack(provider, a);
    params.PushBack(rapidjson::Value(userId.c_str(), static_cast<rapidjson::SizeType>(userId.size()), a), a);
    params.PushBack(rapidjson::Value(password.c_str(), static_cast<rapidjson::SizeType>(password.size()), a), a);
    params.PushBack(rapidjson::Value(nickname.c_str(), static_cast<rapidjson::SizeType>(nickname.size()), a), a);
    params.PushBack(language, a);
    params.PushBack(device, a);
    const std::string clazz = "Account", method = "createAccount";
    CommandCall inner{clazz, method, params, call.state, call.content, call.master};
    CommandAnswer answer = (*create)(inner);
    const auto made = call.state.FindByUserId(userId);
    if (!made) throw CommandError(kCodeExcept, "account not made");
    Bind(call.state.db(), identity, made->objectId);
    return answer;
  }

  // [user, token, channel, idToken]: binds the identity to the logged-in
  // account; an identity of another account, or another identity of this
  // channel already bound here, answers -3104.
  CommandAnswer ConnectSns(const CommandCall& call) const {
    call.ExpectCount(4);
    const PlayerRow row = call.User();
    const Binding identity = Verify(call, static_cast<int32_t>(call.Int(2)), call.Text(3));
    if (const auto owner = AccountOf(call, identity); owner && owner->objectId != row.objectId)
      throw CommandError(kCodeConnectedAnotherAccount, "identity bound to another account");
    if (const auto held = BoundSubject(call.state.db(), row.objectId, identity.channel);
        held && *held != identity.subject)
      throw CommandError(kCodeConnectedAnotherAccount, "another identity of the channel is bound");
    Bind(call.state.db(), identity, row.objectId);
    return CommandAnswer{};
  }

  // [user, token]: the login id and a freshly issued credential that the
  // account keeps once its bindings are removed, shown in clear this once
  // (kept only as its hash); the confirmation removes the bindings.
  CommandAnswer DisconnectBegin(const CommandCall& call) const {
    call.ExpectCount(2);
    const PlayerRow row = call.User();
    sqlite3* db = call.state.db();
    EnsureTables(db);
    if (!BoundSubject(db, row.objectId, kChannelGoogle) && !BoundSubject(db, row.objectId, kChannelFacebook))
      throw CommandError(kCodeExcept, "no social binding");
    const std::string credential = RandomHex(16);
    call.state.ChangeCredential(row.objectId, row.provider, row.userId, credential);
    auto stmt = sql::Prepare(db, "INSERT OR REPLACE INTO sns_disconnect (object_id) VALUES (?)");
    sqlite3_bind_int64(stmt.get(), 1, row.objectId);
    sql::StepDone(db, stmt.get());
    JsonText j;
    j.w().StartObject();
    j.Key("provider");
    j.w().Int(row.provider);
    j.Key("userID");
    j.String(row.userId);
    j.Key("localPassword");
    j.String(credential);
    j.w().EndObject();
    CommandAnswer answer;
    answer.resultJson = j.Text();
    return answer;
  }

  CommandAnswer DisconnectConfirm(const CommandCall& call) const {
    call.ExpectCount(2);
    const PlayerRow row = call.User();
    sqlite3* db = call.state.db();
    EnsureTables(db);
    auto stmt = sql::Prepare(db, "DELETE FROM sns_disconnect WHERE object_id = ?");
    sqlite3_bind_int64(stmt.get(), 1, row.objectId);
    sql::StepDone(db, stmt.get());
    if (sqlite3_changes(db) == 0) throw CommandError(kCodeExcept, "no unbinding begun");
    DeleteBindings(db, row.objectId);
    return CommandAnswer{};
  }

 private:
  CommandTable& table_;
  std::string key_;
};

}  // namespace

std::string ReadSignInKeySetting(const std::string& dataFolder) {
  if (const char* env = std::getenv(kSignInKeySetting); env != nullptr && *env != '\0') return env;
  if (dataFolder.empty()) return {};
  std::ifstream in(dataFolder + "/settings.conf");
  std::string line, found;
  const std::string name = kSignInKeySetting;
  while (std::getline(in, line)) {
    line = TrimBlanks(line);
    if (line.empty() || line[0] == '#' || line.compare(0, name.size(), name) != 0) continue;
    const std::string rest = TrimBlanks(line.substr(name.size()));
    if (rest.empty() || rest[0] != '=') continue;
    found = TrimBlanks(rest.substr(1));
  }
  return found;
}

void AddSnsCommands(CommandTable& table, const std::string& signInKey) {
  auto rows = std::make_shared<SnsRows>(table, signInKey);
  table.Add("Account", "checkSNS", [rows](const CommandCall& c) { return rows->CheckSns(c); });
  table.Add("Account", "loginSNS", [rows](const CommandCall& c) { return rows->LoginSns(c); });
  table.Add("Account", "createSNSAccount", [rows](const CommandCall& c) { return rows->CreateSnsAccount(c); });
  table.Add("Account", "connectSNS", [rows](const CommandCall& c) { return rows->ConnectSns(c); });
  table.Add("Account", "disconnectSNSBegin", [rows](const CommandCall& c) { return rows->DisconnectBegin(c); });
  table.Add("Account", "disconnectSNSConfirm", [rows](const CommandCall& c) { return rows->DisconnectConfirm(c); });
  table.Add("Account", "checkAppleID", [](const CommandCall& call) -> CommandAnswer {
    call.ExpectCount(1);
    call.Text(0);
    throw CommandError(kCodeSnsLoginFail, "no Apple sign-in here");
  });
}

}  // namespace gn::devserver
