#include "features/account/login_control.h"

#include <charconv>

#include "engine/device/preferences.h"
#include "features/account/user_control.h"

namespace gn {
namespace {

constexpr const char* kAccountCode = "vjckkjd";
constexpr const char* kAuthObjectId = "gsdkln23r8yu9";
constexpr const char* kGroupSorting = "rmfnqthxldr";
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
  return error == std::errc() && end == text.data() + text.size() ? id : 0;
}
void LoginControl::SetAuthObjectId(int64_t id) { engine::Preferences::SetString(kAuthObjectId, std::to_string(id)); }

bool LoginControl::IsAccountExists() { return !AccountCode().empty(); }
bool LoginControl::IsLoginAvailable() { return AuthObjectId() != 0; }
int32_t LoginControl::GroupSorting() { return engine::Preferences::GetInt(kGroupSorting, 200); }
void LoginControl::SetGroupSorting(int32_t sortType) { engine::Preferences::SetInt(kGroupSorting, sortType); }
bool LoginControl::IsFavoriteSort() { return UserControl::Prefs::GetInt(kIsFavoriteSort, 0) != 0; }
void LoginControl::SetIsFavoriteSort(bool value) { UserControl::Prefs::SetInt(kIsFavoriteSort, value ? 1 : 0, false); }
int32_t LoginControl::SortType() { return UserControl::Prefs::GetInt(kSortType, 0); }
void LoginControl::SetSortType(int32_t option) { UserControl::Prefs::SetInt(kSortType, option, false); }

int64_t LoginControl::LocalPaidDiamond() { return LocalPaidDiamondState(); }
void LoginControl::SetLocalPaidDiamond(int64_t count) { LocalPaidDiamondState() = count; }

}  // namespace gn
