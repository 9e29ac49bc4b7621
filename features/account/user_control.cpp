/*
 * Keeps the current player in one static state object, which Open and Close replace as a whole
 * while they empty the account tables. Preferences go to the device's store under a key that
 * starts with the player's object id, so accounts on one device keep separate values. Profile and
 * membership calls work on the state whether or not it is open, but Open discards what was set
 * before it.
 */
#include "features/account/user_control.h"

#include "client/client.h"
#include "client/command/account_tables.h"
#include "engine/device/preferences.h"

namespace gn {
namespace {
struct UserState {
  bool opened = false;
  int32_t profileCode = 0;
  std::string nickname;
  std::vector<MembershipReward> membershipRewards;
};
UserState& S() {
  static UserState state;
  return state;
}
}  // namespace

// The account's tables (records, cards, mails) start empty with the player
// and go with it, so that nothing of one account reaches the next.
void UserControl::Open() {
  AccountTables::Close();
  // Assigning a fresh object resets every field, so a field added to UserState needs no extra line
  // here.
  S() = UserState{};
  S().opened = true;
}
void UserControl::Close() {
  AccountTables::Close();
  S() = UserState{};
}
bool UserControl::IsOpened() { return S().opened; }

// Needs an id above 0 as well as an open player, as the id becomes part of each key.
bool UserControl::Prefs::IsHeld() { return S().opened && Client::userObjectID() > 0; }
std::string UserControl::Prefs::Key(std::string_view key) {
  // Id 42 and key "sound" give "42_sound".
  return std::to_string(Client::userObjectID()) + "_" + std::string(key);
}
int32_t UserControl::Prefs::GetInt(std::string_view key, int32_t defaultValue) {
  return IsHeld() ? engine::Preferences::GetInt(Key(key), defaultValue) : defaultValue;
}
void UserControl::Prefs::SetInt(std::string_view key, int32_t value, bool save) {
  if (!IsHeld()) return;
  engine::Preferences::SetInt(Key(key), value);
  // With save false the caller can set several values and let one later Save cover them.
  if (save) engine::Preferences::Save();
}
std::optional<std::string> UserControl::Prefs::GetString(std::string_view key) {
  // The HasKey check tells a stored empty string from a key that was never written.
  if (!IsHeld() || !engine::Preferences::HasKey(Key(key))) return std::nullopt;
  return engine::Preferences::GetString(Key(key));
}
void UserControl::Prefs::SetString(std::string_view key, std::string_view value, bool save) {
  if (!IsHeld()) return;
  engine::Preferences::SetString(Key(key), value);
  if (save) engine::Preferences::Save();
}
void UserControl::Prefs::DeleteKey(std::string_view key) {
  if (IsHeld()) engine::Preferences::DeleteKey(Key(key));
}
void UserControl::UpdateHeadphone() {}

int32_t UserControl::ProfileCode() { return S().profileCode; }
const std::string& UserControl::Nickname() { return S().nickname; }
void UserControl::SetProfile(int32_t profileCode, std::string nickname) {
  S().profileCode = profileCode;
  S().nickname = std::move(nickname);
}

int32_t UserControl::GetMembershipRewardCount() { return static_cast<int32_t>(S().membershipRewards.size()); }
const MembershipReward* UserControl::GetMembershipReward(int32_t index) {
  const auto& list = S().membershipRewards;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  // Points into the vector: adding or clearing rewards, Open and Close can all leave it dangling.
  return &list[static_cast<size_t>(index)];
}
void UserControl::ClearMembershipRewards() { S().membershipRewards.clear(); }
void UserControl::AddMembershipReward(MembershipReward reward) { S().membershipRewards.push_back(std::move(reward)); }

void UserControl::SetLastTimeMembership(std::string_view product, int64_t ticks) {
  // Written without the Prefs prefix or its check, so the time is shared by all accounts on the
  // device and stored even with no player held.
  engine::Preferences::SetString(std::string(kLastTimeMembershipKey) + std::string(product), std::to_string(ticks));
  engine::Preferences::Save();
}

}  // namespace gn
