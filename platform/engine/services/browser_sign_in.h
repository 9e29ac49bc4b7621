#pragma once
// The desktop forms of the Google and Facebook sign-in services: the
// provider's sign-in for installed apps in the system browser. A sign-in
// opens the provider's page with a random state and a PKCE challenge, takes
// the provider's answer on a loopback address (http://127.0.0.1:<port>/,
// a port chosen for this sign-in), checks the state and exchanges the code
// for the tokens at the provider's token endpoint. The answer reaches the
// caller on the main thread.
//
// The client ids are the game's build settings; a provider without one has
// no sign-in service (`UseBrowserSignIn`). Tokens, codes and the client
// secret are credentials: nothing here logs them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/social_sign_in.h"

namespace engine {

struct BrowserSignInConfig {
  std::string clientId;
  // Google's installed-app clients send it with the code; a setting, never
  // built in. Empty: none is sent.
  std::string clientSecret;
  std::string authorizeEndpoint;
  std::string tokenEndpoint;
  // Facebook's Graph API base, the queries' paths follow it.
  std::string graphEndpoint;
  std::string scope;
  // Opens the sign-in page (the system browser unless a test stands in).
  std::function<void(const std::string& url)> openBrowser;
  // A sign-in the user never finishes ends as cancelled after this long.
  int32_t timeoutSeconds = 300;

  static BrowserSignInConfig Google(std::string clientId, std::string clientSecret);
  static BrowserSignInConfig Facebook(std::string appId);
};

// Background work of a service, each job on its own thread; the threads are
// joined when the owner goes.
class SignInJobs;

// What one authorisation in the browser ended with.
struct BrowserAuthorization {
  enum class Outcome { Granted, Denied, Failed };
  Outcome outcome = Outcome::Failed;
  std::string tokenJson;  // the token endpoint's answer when granted
  std::string error;      // why it failed, free of credentials
};

// One authorisation at a time: the loopback listener, the browser page and
// the code exchange. A new Start while one runs keeps the running one, shows
// its page again and gives its answer to the new callback.
class BrowserAuthorizer {
 public:
  using Done = std::function<void(const BrowserAuthorization&)>;  // on the main thread
  explicit BrowserAuthorizer(BrowserSignInConfig config);
  ~BrowserAuthorizer();
  BrowserAuthorizer(const BrowserAuthorizer&) = delete;
  BrowserAuthorizer& operator=(const BrowserAuthorizer&) = delete;

  void Start(Done done);
  const BrowserSignInConfig& Config() const { return config_; }

 private:
  struct Session;
  BrowserSignInConfig config_;
  std::shared_ptr<Session> session_;
  std::unique_ptr<SignInJobs> jobs_;
};

class BrowserGoogleSignIn : public GoogleSignInService {
 public:
  explicit BrowserGoogleSignIn(BrowserSignInConfig config) : authorizer_(std::move(config)) {}
  // Interactive only: a silent sign-in fails, the desktop keeps no Google
  // sign-in between runs.
  void SignIn(const GoogleSignInRequest& request, Done done) override;
  void SignOut() override {}
  bool IsAvailable() const override { return true; }

 private:
  BrowserAuthorizer authorizer_;
};

class BrowserFacebook : public FacebookService {
 public:
  explicit BrowserFacebook(BrowserSignInConfig config);
  ~BrowserFacebook() override;
  bool IsInitialized() const override { return initialized_; }
  void Init(InitDone done) override;
  // The access token is kept for the run only.
  bool IsLoggedIn() const override;
  std::string AccessToken() const override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) override;
  void GraphGet(const std::string& query, GraphDone done) override;
  void LogOut() override;
  bool IsAvailable() const override { return true; }

 private:
  BrowserAuthorizer authorizer_;
  bool initialized_ = false;
  // Written by the login's answer on the main thread, read there too.
  std::shared_ptr<std::string> token_ = std::make_shared<std::string>();
  std::unique_ptr<SignInJobs> jobs_;
};

// The desktop forms of the run: the browser form of a provider with a client
// id, else the form without a service (social_sign_in.cpp installs them).
struct BrowserSignInConfigs {
  BrowserSignInConfig google, facebook;
};
std::unique_ptr<GoogleSignInService> MakeDesktopGoogleSignIn();
std::unique_ptr<FacebookService> MakeDesktopFacebook();

// The e-mail claim of an OpenID id token's payload; empty when it has none
// or the token is not one. The signature is the server's to check.
std::string IdTokenEmail(const std::string& idToken);

// The browser forms the services are chosen from at their first use (when
// none is installed): the test forms when the setting GLINTNOVA_SIGN_IN asks
// for them; otherwise the browser form of each provider whose client id is
// set, and for the other the form without a service.
void UseBrowserSignIn(BrowserSignInConfig google, BrowserSignInConfig facebook);

}  // namespace engine
