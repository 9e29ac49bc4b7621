/*
 * Holds the stored account, the session's login flags and the list-sorting choices behind static
 * functions, so no object is ever created. Account code, provider and authentication object id
 * pass through the device preferences at each call, while the credential, the opened flag and the
 * paid diamonds live in function-local statics and start empty when the app starts.
 * UpdateAccessToken ties them together: it needs a stored account and an open player state, sends
 * both halves of the account to the server, and closes the player state when the login fails.
 */
#include "features/account/login_control.h"

#include <charconv>
#include <utility>

#include "app/shell/version_control.h"
#include "client/client.h"
#include "client/command/account.h"
#include "engine/device/preferences.h"
#include "features/account/user_control.h"

namespace gn {
namespace {

constexpr const char* kAccountCode = "vjckkjd";
constexpr const char* kAuthObjectId = "gsdkln23r8yu9";
constexpr const char* kAccountProvider = "gnaccountprovider";
constexpr int32_t kOk = 1000;
constexpr int32_t kFailed = -1000;

// Never written to the preferences: after a restart the account code can be there while this is
// still empty, until SetAccount fills it again.
std::string& CredentialState() {
  static std::string credential;
  return credential;
}
constexpr const char* kGroupSorting = "rmfnqthxldr";
constexpr const char* kMusicSorting = "abwlrthxlda";
constexpr const char* kIsFavoriteSort = "zyvaxavarryz";
constexpr const char* kSortType = "fewafiawvafxawef";

bool& OpenedState() {
  static bool opened = false;
  return opened;
}

int64_t& LocalPaidDiamondState() {
  static int64_t count = 0;
  return count;
}

}  // namespace

void LoginControl::Open() { OpenedState() = true; }
bool LoginControl::IsOpened() { return OpenedState(); }
bool LoginControl::IsLogined() { return UserControl::IsOpened(); }

std::string LoginControl::AccountCode() { return engine::Preferences::GetString(kAccountCode); }
void LoginControl::SetAccountCode(const std::string& code) { engine::Preferences::SetString(kAccountCode, code); }

int64_t LoginControl::AuthObjectId() {
  const std::string text = engine::Preferences::GetString(kAuthObjectId, "0");
  int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Both checks are needed, since from_chars accepts a number followed by other text: "12a" gives
  // 12 without an error, but stops before the end, so the answer is 0. An empty text fails with an
  // error and gives 0 as well.
  return error == std::errc() && end == text.data() + text.size() ? id : 0;
}
void LoginControl::SetAuthObjectId(int64_t id) { engine::Preferences::SetString(kAuthObjectId, std::to_string(id)); }

bool LoginControl::IsAccountExists() { return !AccountCode().empty(); }
bool LoginControl::IsLoginAvailable() { return AuthObjectId() != 0; }
AuthProvider LoginControl::AccountProvider() {
  // Any stored number other than that of MEMBERSHIP reads as a guest, so an unknown value never
  // leaves this function as a provider.
  return engine::Preferences::GetInt(kAccountProvider, 0) == static_cast<int32_t>(AuthProvider::MEMBERSHIP)
             ? AuthProvider::MEMBERSHIP
             : AuthProvider::GUEST;
}

void LoginControl::SetAccount(AuthProvider provider, const std::string& accountCode, const std::string& credential) {
  engine::Preferences::SetInt(kAccountProvider, static_cast<int32_t>(provider));
  SetAccountCode(accountCode);
  CredentialState() = credential;
}

bool LoginControl::IsGuest() { return AccountProvider() == AuthProvider::GUEST; }

// Afterwards IsAccountExists and IsLoginAvailable are both false and IsGuest is true, so
// UpdateAccessToken answers -1000 without a request.
void LoginControl::ClearAccount() {
  UserControl::Close();
  SetAccount(AuthProvider::GUEST, "", "");
  SetAuthObjectId(0);
  Client::SetUserObjectID(0);
}

void LoginControl::UpdateAccessToken(std::function<void(int32_t)> callback) {
  // Wraps the callback so that an empty one may be passed, and so that each path below can answer
  // without checking it.
  auto answer = [callback = std::move(callback)](int32_t code) {
    if (callback) callback(code);
  };
  if (!IsAccountExists() || !IsLogined()) {
    answer(kFailed);
    return;
  }
  auto handle = Account::login(
      [answer](const Client::Handle& h, const std::optional<Player>& player, DateTime, std::optional<int64_t>) {
        // A reply that succeeded but carries no player counts as a failure too.
        if (h->isSucceed() && player) {
          answer(kOk);
          return;
        }
        // Closed before the answer, so the caller's callback already runs with the player state
        // closed.
        UserControl::Close();
        answer(kFailed);
      },
      AccountProvider(), AccountCode(), CredentialState(), VersionControl::VersionString(),
      static_cast<Channel>(VersionControl::TargetDevice()), true, true, false);
  // The renewal reports its own failure: no routing popup for it.
  if (handle) handle->setExternalOption(1);
}
int32_t LoginControl::GroupSorting() { return engine::Preferences::GetInt(kGroupSorting, 200); }
void LoginControl::SetGroupSorting(int32_t sortType) { engine::Preferences::SetInt(kGroupSorting, sortType); }
int32_t LoginControl::MusicSorting() { return engine::Preferences::GetInt(kMusicSorting, 0); }
void LoginControl::SetMusicSorting(int32_t sortType) { engine::Preferences::SetInt(kMusicSorting, sortType); }
// This choice and SortType go through UserControl::Prefs, whereas the group and music orders above
// are shared by the whole device.
bool LoginControl::IsFavoriteSort() { return UserControl::Prefs::GetInt(kIsFavoriteSort, 0) != 0; }
void LoginControl::SetIsFavoriteSort(bool value) { UserControl::Prefs::SetInt(kIsFavoriteSort, value ? 1 : 0, false); }
int32_t LoginControl::SortType() { return UserControl::Prefs::GetInt(kSortType, 0); }
void LoginControl::SetSortType(int32_t option) { UserControl::Prefs::SetInt(kSortType, option, false); }

int64_t LoginControl::LocalPaidDiamond() { return LocalPaidDiamondState(); }
void LoginControl::SetLocalPaidDiamond(int64_t count) { LocalPaidDiamondState() = count; }

}  // namespace gn
