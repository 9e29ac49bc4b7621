#pragma once
// The Google, Facebook and Apple sign-in wrappers and the one result type of
// a social sign-in. No sign-in service runs on the desktop: every sign-in
// answers a failed result, on the next frame (as a real service would answer
// later, never inside the call).

#include <functional>
#include <optional>
#include <string>

namespace gn {

struct SNSLoginResult {
  struct Google {
    bool isSuccess = false;
    std::string email;
    std::string idToken;
  };
  struct Facebook {
    bool isSuccess = false;
    std::string email;
    std::string userId;
    std::string accessToken;
  };
  struct Apple {
    bool isSuccess = false;
    std::string userId;
    std::string error;
    std::string identityToken;
    std::string authorizationCode;
    std::string accountCode;
    std::string token;
    bool HasLoginInfo() const { return !accountCode.empty() && !token.empty(); }
    void SetCodeNToken(std::string code, std::string newToken) {
      accountCode = std::move(code);
      token = std::move(newToken);
    }
  };
  std::optional<Google> google;
  std::optional<Facebook> facebook;
  std::optional<Apple> apple;
};

using SNSLoginCallback = std::function<void(const SNSLoginResult&)>;

class SocialSignInControl {
 public:
  bool IsOpened() const { return opened_; }
  void SetOpened(bool opened) { opened_ = opened; }

 private:
  bool opened_ = false;
};

class GoogleSignInControl : public SocialSignInControl {
 public:
  static GoogleSignInControl& Instance();
  static void OnSignIn(SNSLoginCallback callback);
  static void OnSignInSilently(SNSLoginCallback callback);
  static void OnSignOut() {}
  static void SetForceRefresh(bool) {}
};

class FacebookControl : public SocialSignInControl {
 public:
  static FacebookControl& Instance();
  static void OnSignIn(SNSLoginCallback callback, bool forceRefresh);
  static void OnSignOut() {}
  static bool IsSignedIn() { return false; }
};

class AppleLoginControl {
 public:
  static void Open(SNSLoginCallback callback, bool isAutoLogin);
  static void Close() {}
  static bool IsLoggedIn() { return false; }
};

}  // namespace gn
