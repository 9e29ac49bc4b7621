// Rows of the "Account" class that change who an account is: a guest
// becoming an e-mail member (with the sign-up grants, once per account), a
// member changing the address or the password, and leaving the game. The
// current credential is verified first every time; a new credential is kept
// only as its slow hash and never written anywhere in clear.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/command_rows.h"
#include "devserver/grant_module.h"
#include "devserver/player_state.h"
#include "devserver/reward_settings.h"
#include "devserver/sql.h"

namespace gn::devserver {

namespace {

constexpr int32_t kItemFreeDiamond = 9;  // the wire's kind of a free diamond grant
constexpr const char* kSignUpTag = "signUp";

bool IsDomainLabelChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

// An address of the usual form: a local part of printable ASCII without
// spaces or the specials, one "@", and a domain of dotted labels (letters,
// digits, inner hyphens) ending in a label of two letters or more.
bool IsValidEmailAddress(const std::string& address) {
  if (address.empty() || address.size() > 254) return false;
  const size_t at = address.find('@');
  if (at == 0 || at == std::string::npos || at > 64 || address.find('@', at + 1) != std::string::npos) return false;
  const std::string local = address.substr(0, at);
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string::npos) return false;
  for (const char c : local) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || std::string_view("()<>[]:;,\\\"").find(c) != std::string_view::npos) return false;
  }
  const std::string domain = address.substr(at + 1);
  size_t start = 0;
  std::string last;
  while (true) {
    const size_t dot = domain.find('.', start);
    const std::string label = domain.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label)
      if (!IsDomainLabelChar(c)) return false;
    last = label;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (domain.find('.') == std::string::npos || last.size() < 2) return false;
  for (const char c : last)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

namespace {

// [user, token, authObjectId, current credential, provider, new id, new
// credential, channel]. A guest turning member and a member changing the
// address both name an address that must pass the check and be unused; the
// grants of a sign-up come once per account, through the grant module in the
// same transaction as the change.
CommandAnswer ChangeAuthentication(const CommandCall& call, CardModule& cards, const RewardSettings& settings,
                                   int64_t signUpDiamonds) {
  call.ExpectCount(8);
  const PlayerRow row = call.User();
  if (call.Int(2) != row.objectId) throw CommandError(kCodeExcept, "another account's object id");
  const std::string current = call.Text(3);
  const int64_t provider = call.Int(4);
  const std::string newId = call.Text(5);
  const std::string newCredential = call.Text(6);
  call.Int(7);
  if (provider != kProviderMembership) throw CommandError(kCodeExcept, "only e-mail membership is offered");
  if (newCredential.empty() || newCredential.size() > 256) throw CommandError(kCodeExcept, "bad new credential");
  if (!IsValidEmailAddress(newId)) throw CommandError(kCodeInvalidEmailExpression, "bad address");
  if (newId != row.userId && call.state.FindByUserId(newId)) throw CommandError(kCodeAlreadyUsedAuthInfo, "address used");
  if (!call.state.CheckCredential(row.objectId, current)) throw CommandError(kCodeAuthProviderFail, "wrong credential");
  const bool signUp = row.provider != kProviderMembership;
  sqlite3* db = call.state.db();
  std::vector<SettingGrant> grants = settings.signUp;
  if (grants.empty() && signUpDiamonds > 0)
    grants.push_back({kItemFreeDiamond, static_cast<int32_t>(std::min<int64_t>(signUpDiamonds, INT32_MAX)), 0});
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    std::string list = "[";
    bool mailed = false;
    call.state.ChangeCredential(row.objectId, kProviderMembership, newId, newCredential);
    if (signUp && !grants.empty() && call.state.MarkSignUpGranted(row.objectId)) {
      GrantModule module(cards);
      for (const SettingGrant& g : grants) {
        const auto outcome = module.Grant(row.objectId, kSignUpTag, g.kind, g.quantity, g.code);
        mailed = mailed || outcome.sentToPostBox;
        list += (list.size() > 1 ? "," : "") + outcome.recentProvide;
      }
    }
    sql::Exec(db, "COMMIT");
    CommandAnswer answer;
    answer.resultJson = list + "]";
    GrantModule::AddPushes(answer, mailed);
    return answer;
  } catch (...) {
    sql::Exec(db, "ROLLBACK");
    throw;
  }
}

// [user, token, provider, login id, credential]: the account's own login id
// and credential verified, then the player and every row of theirs deleted.
CommandAnswer Leave(const CommandCall& call) {
  call.ExpectCount(5);
  const PlayerRow row = call.User();
  call.Int(2);
  const std::string userId = call.Text(3);
  const std::string credential = call.Text(4);
  if (userId != row.userId || !call.state.CheckCredential(row.objectId, credential))
    throw CommandError(kCodeAuthProviderFail, "wrong credential");
  call.state.DeletePlayer(row.objectId);
  return CommandAnswer{};
}

}  // namespace

void AddMembershipCommands(CommandTable& table, CardModule& cards, const RewardSettings& settings,
                           int64_t signUpDiamonds) {
  table.Add("Account", "changeAuthentication", [&cards, settings, signUpDiamonds](const CommandCall& call) {
    return ChangeAuthentication(call, cards, settings, signUpDiamonds);
  });
  table.Add("Account", "leave", Leave);
}

}  // namespace gn::devserver
