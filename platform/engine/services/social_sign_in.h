#pragma once
// The social sign-in services (Google and Facebook). Each is an interface
// with the service in use (`Current`, replaced with `Install`), a desktop
// form and a recording fake. Answers may come on any thread; callers hand
// them to the main thread themselves.
//
// The desktop has no sign-in service: its forms answer every request on a
// later frame with a failure whose error says so, and log one warning a run.
//
// Tokens are credentials: nothing here logs them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GoogleSignInRequest {
  bool silent = false;
  bool requestEmail = true;
  bool requestIdToken = true;
  std::string webClientId;
  bool useGameSignIn = false;
  bool forceRefresh = false;
};

struct GoogleSignInAnswer {
  enum class Status { Success, Cancelled, Error };
  Status status = Status::Error;
  std::string email;
  std::string idToken;
  std::string error;
};

class GoogleSignInService {
 public:
  using Done = std::function<void(const GoogleSignInAnswer&)>;
  virtual ~GoogleSignInService() = default;
  virtual void SignIn(const GoogleSignInRequest& request, Done done) = 0;
  virtual void SignOut() = 0;

  static GoogleSignInService& Current();
  static void Install(std::unique_ptr<GoogleSignInService> service);
};

struct FacebookLoginAnswer {
  bool hasError = false;
  bool cancelled = false;
  std::string rawResult;  // the service's answer text; empty when none
  std::string accessToken;
  std::string error;
};

// The answer of a Graph query: its JSON text when it succeeded.
struct FacebookGraphAnswer {
  bool hasError = false;
  bool cancelled = false;
  std::string json;
  std::string error;
};

class FacebookService {
 public:
  using InitDone = std::function<void()>;
  using LoginDone = std::function<void(const FacebookLoginAnswer&)>;
  using GraphDone = std::function<void(const FacebookGraphAnswer&)>;
  virtual ~FacebookService() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(InitDone done) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::string AccessToken() const = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) = 0;
  virtual void GraphGet(const std::string& query, GraphDone done) = 0;
  virtual void LogOut() = 0;

  static FacebookService& Current();
  static void Install(std::unique_ptr<FacebookService> service);
};

inline constexpr const char* kSignInNotAvailable = "sign-in is not available on this platform";

class DesktopGoogleSignIn : public GoogleSignInService {
 public:
  void SignIn(const GoogleSignInRequest& request, Done done) override;
  void SignOut() override {}
};

class DesktopFacebook : public FacebookService {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Init(InitDone done) override;
  bool IsLoggedIn() const override { return false; }
  std::string AccessToken() const override { return {}; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) override;
  void GraphGet(const std::string& query, GraphDone done) override;
  void LogOut() override {}

 private:
  bool initialized_ = false;
};

// Keeps every request and its answer callback; a test answers them.
class RecordingGoogleSignIn : public GoogleSignInService {
 public:
  void SignIn(const GoogleSignInRequest& request, Done done) override {
    requests.push_back(request);
    pending.push_back(std::move(done));
  }
  void SignOut() override { ++signOuts; }
  std::vector<GoogleSignInRequest> requests;
  std::vector<Done> pending;
  int signOuts = 0;
};

class RecordingFacebook : public FacebookService {
 public:
  bool IsInitialized() const override { return initialized; }
  void Init(InitDone done) override {
    ++inits;
    initialized = true;
    if (done) done();
  }
  bool IsLoggedIn() const override { return loggedIn; }
  std::string AccessToken() const override { return accessToken; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) override {
    this->permissions = permissions;
    logins.push_back(std::move(done));
  }
  void GraphGet(const std::string& query, GraphDone done) override {
    queries.push_back(query);
    graphs.push_back(std::move(done));
  }
  void LogOut() override {
    loggedIn = false;
    ++logOuts;
  }
  bool initialized = false;
  bool loggedIn = false;
  std::string accessToken;
  int inits = 0, logOuts = 0;
  std::vector<std::string> permissions;
  std::vector<LoginDone> logins;
  std::vector<std::string> queries;
  std::vector<GraphDone> graphs;
};

}  // namespace engine
