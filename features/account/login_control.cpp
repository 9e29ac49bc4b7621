#include "features/account/login_control.h"

#include "features/account/user_control.h"

namespace gn {
namespace {
struct LoginState {
  bool opened = false;
  std::optional<std::string> accountCode;
  int64_t localPaidDiamond = 0;
};
LoginState& S() {
  static LoginState state;
  return state;
}
}  // namespace

void LoginControl::Open() { S().opened = true; }
bool LoginControl::IsOpened() { return S().opened; }
bool LoginControl::IsLogined() { return UserControl::IsOpened(); }
const std::optional<std::string>& LoginControl::AccountCode() { return S().accountCode; }
void LoginControl::SetAccountCode(std::optional<std::string> code) { S().accountCode = std::move(code); }
int64_t LoginControl::LocalPaidDiamond() { return S().localPaidDiamond; }
void LoginControl::SetLocalPaidDiamond(int64_t count) { S().localPaidDiamond = count; }

}  // namespace gn
