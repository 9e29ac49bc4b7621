#include "features/account/login_control.h"

#include "features/account/user_control.h"

namespace gn {
namespace {
struct LoginState {
  bool opened = false;
  std::string accountCode;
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
std::string LoginControl::AccountCode() { return S().accountCode; }
void LoginControl::SetAccountCode(const std::string& code) { S().accountCode = code; }
int64_t LoginControl::LocalPaidDiamond() { return S().localPaidDiamond; }
void LoginControl::SetLocalPaidDiamond(int64_t count) { S().localPaidDiamond = count; }

}  // namespace gn
