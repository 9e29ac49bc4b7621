#include "features/settings/info_assist.h"

#include <utility>

#include "app/shell/system_control.h"
#include "features/account/flows/change_password_assist.h"
#include "features/account/flows/info_logout_assist.h"
#include "features/account/flows/sign_up_assist.h"
#include "features/account/login/login_control.h"
#include "features/account/login/social_sign_in_control.h"
#include "features/account/scenes/login_assist.h"

namespace gn {

void InfoAssist::OpenSignUp(Callback callback) { SignUpAssist::Open(std::move(callback)); }

void InfoAssist::OpenChangePassword(Callback callback) { ChangePasswordAssist::Open(std::move(callback)); }

void InfoAssist::OpenAnotherLogin(Callback callback) { LoginAssist::OpenAnotherLogin(true, std::move(callback)); }

void InfoAssist::Logout(Callback callback) {
  InfoLogoutAssist::Open([callback = std::move(callback)](bool isOk, InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE type) {
    if (!isOk) {
      if (callback) callback(false);
      return;
    }
    using Type = InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE;
    if (type == Type::RegularGoogle) GoogleSignInControl::OnSignOut();
    if (type == Type::RegularFacebook) FacebookControl::OnSignOut();
    if (type == Type::RegularApple) AppleLoginControl::Close();
    LoginControl::ClearAccount();
    if (callback) callback(true);
    SystemControl::Reset();
  });
}

}  // namespace gn
