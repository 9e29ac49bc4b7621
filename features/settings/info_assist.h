#pragma once
// The information and settings popup's account actions, as far as the
// account flows need them: it opens the sign-up, the login to another
// account and the logout confirmation, and acts on their answers (a logout
// forgets the stored account and restarts the game softly, which returns to
// the title with no account). Its screen is not built yet.

#include <functional>

namespace gn {

class InfoAssist {
 public:
  using Callback = std::function<void(bool isOk)>;
  // The sign-up flow; true once the account became a member.
  static void OpenSignUp(Callback callback);
  // A member's password change; true once the server took the new one.
  static void OpenChangePassword(Callback callback);
  // The member login to another account, restarting on success.
  static void OpenAnotherLogin(Callback callback);
  // The logout confirmation; OK signs out of the account's platform, forgets
  // the stored account and restarts softly; not OK changes nothing.
  static void Logout(Callback callback);
};

}  // namespace gn
