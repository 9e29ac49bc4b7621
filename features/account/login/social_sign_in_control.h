#pragma once
// The Google, Facebook and Apple sign-in wrappers and the one result type of
// a social sign-in. Google and Facebook are components on the root object
// "Game" over the engine's sign-in services; each keeps one callback (a
// second sign-in replaces it) and is open while a sign-in is unanswered, so
// a return from the background does not restart the game. Every answer is
// handed to the main thread before a callback runs. Apple sign-in is not
// offered here: it fails before `Open` returns.
//
// Id tokens, access tokens and codes are credentials: never logged.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/services/social_sign_in.h"

namespace gn {

struct SNSLoginResult {
  enum class LoginType : int32_t { GOOGLE = 0, FACEBOOK = 1, APPLE = 2 };
  struct Google {
    bool isSuccess = false;
    bool isUserCancel = false;
    std::string email;
    std::string idToken;
  };
  struct Facebook {
    bool isSuccess = false;
    bool isCancel = false;
    std::string id;
    std::string name;
    std::string email;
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
    std::string GetAuthorizationCode() const { return isSuccess ? authorizationCode : std::string(); }
    std::string GetIdentityToken() const { return isSuccess ? identityToken : std::string(); }
    bool HasLoginInfo() const { return !accountCode.empty() && !token.empty(); }
    void SetCodeNToken(std::string code, std::string newToken) {
      accountCode = std::move(code);
      token = std::move(newToken);
    }
  };
  SNSLoginResult() = default;
  // Only the part of the type is made.
  explicit SNSLoginResult(LoginType type);
  LoginType currentLoginType = LoginType::GOOGLE;
  std::optional<Google> google;
  std::optional<Facebook> facebook;
  std::optional<Apple> apple;
};

using SNSLoginCallback = std::function<void(const SNSLoginResult&)>;

// The run's sign-in services, chosen at start-up: the browser sign-in of
// each provider the game was built with a client id for (the build settings
// GN_GOOGLE_WEB_CLIENT_ID and GN_FACEBOOK_APP_ID), the test forms when the
// run asks for them, and no service otherwise.
void InstallSocialSignInServices();
// Whether this run can sign in with the platform (Apple never can here).
bool IsSocialSignInAvailable(SNSLoginResult::LoginType type);

class GoogleSignInControl : public engine::ComponentOf<GoogleSignInControl> {
 public:
  static constexpr const char* kForceRefreshKey = "lcharhfowtpkar";
  // Finds the component on "Game" or adds it; none while no "Game" exists.
  static GoogleSignInControl* Instance();
  static bool IsSignInOpened();
  static void OnSignIn(SNSLoginCallback callback);
  static void OnSignInSilently(SNSLoginCallback callback);
  static void OnSignOut();
  // The stored switch that asks Google for a fresh id token.
  static bool ForceRefresh();
  static void SetForceRefresh(bool on);
  // The request of a sign-in (the web client id is a build setting).
  static engine::GoogleSignInRequest GetConfiguration(bool silent);

  bool IsOpened() const { return opened_; }
  void SetOpened(bool opened) { opened_ = opened; }

 private:
  void SignIn(SNSLoginCallback callback, bool silent);
  void OnAnswer(const engine::GoogleSignInAnswer& answer);
  bool opened_ = false;
  SNSLoginCallback callback_;
};

class FacebookControl : public engine::ComponentOf<FacebookControl> {
 public:
  struct MyFacebookInfo {
    bool isSuccess = false;
    std::string id, name, email;
  };
  static constexpr const char* kProfileQuery = "/me?fields=id,name,email";
  static FacebookControl* Instance();
  static bool IsSignInOpened();
  static void OnSignIn(SNSLoginCallback callback, bool forceRefresh);
  static void OnSignOut();
  static bool IsSignedIn();

  // Initialises the service once a run.
  void Open();
  void Start() override { Open(); }
  bool IsOpened() const { return opened_; }
  void SetOpened(bool opened) { opened_ = opened; }
  bool IsInitialized() const { return initialized_; }
  const std::optional<MyFacebookInfo>& Profile() const { return profile_; }

 private:
  void SignIn(SNSLoginCallback callback);
  void HandleResult(const engine::FacebookLoginAnswer& answer);
  void FetchProfile(std::function<void(const MyFacebookInfo&)> done);
  void Deliver(SNSLoginResult result);
  bool opened_ = false;
  bool initialized_ = false;
  SNSLoginCallback callback_;
  std::optional<MyFacebookInfo> profile_;  // kept for the run
};

class AppleLoginControl {
 public:
  // Calls back before it returns with a failed result ("Disable APPLE SIGNIN").
  static void Open(SNSLoginCallback callback, bool isAutoLogin);
  static void Close(bool isDeleteLocalID = false);
  static bool IsOpened() { return false; }
  static bool IsLoggedIn() { return false; }
};

}  // namespace gn
