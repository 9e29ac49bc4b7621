/*
 * Hands out one function-local static object per sign-in control, built at its first Instance
 * call.
 */
#include "features/account/social_sign_in_control.h"

namespace gn {

GoogleSignInControl& GoogleSignInControl::Instance() {
  static GoogleSignInControl instance;
  return instance;
}

FacebookControl& FacebookControl::Instance() {
  static FacebookControl instance;
  return instance;
}

}  // namespace gn
