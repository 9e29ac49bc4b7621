#pragma once
// The social sign-in services (Google and Facebook). Each is an interface
// with the service in use (`Current`, replaced with `Install`), a desktop
// form and a recording fake. Answers may come on any thread; callers hand
// them to the main thread themselves.
//
// The desktop's forms sign in through the system browser (browser_sign_in.h)
// where the game was built with the provider's client id; without one the
// run has no service: its form answers every request on a later frame with a
// failure whose error says so, logs one warning a run and is not available.
//
// Scripted runs choose the test forms with the setting GLINTNOVA_SIGN_IN=test
// (read when no service is installed). They sign in the identities listed in
// GLINTNOVA_SIGN_IN_IDENTITIES, one per sign-in in order (the last one stays
// for later sign-ins), and sign their tokens with HMAC-SHA256 under the key of
// GLINTNOVA_SIGN_IN_TEST_KEY, which the stand-in server shares. Entries,
// separated by ';':
//   google:ADDRESS            a Google user with that e-mail
//   facebook:ID[:ADDRESS]     a Facebook user, with or without an e-mail
//   expired:ADDRESS           a Google user whose token has expired
//   forged:ADDRESS            a Google user whose token is signed under another key
//   cancel                    the user cancels
//   error                     the service fails
//
// Tokens are credentials: nothing here logs them.

#include <cstdint>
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
  // Whether this run has a service that can sign anyone in.
  virtual bool IsAvailable() const { return true; }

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
  // Whether this run has a service that can log anyone in.
  virtual bool IsAvailable() const { return true; }

  static FacebookService& Current();
  static void Install(std::unique_ptr<FacebookService> service);
};

inline constexpr const char* kSignInNotAvailable = "sign-in is not available on this platform";

// The forms of a run without the service (no client id): every request
// fails on a later frame.
class DesktopGoogleSignIn : public GoogleSignInService {
 public:
  void SignIn(const GoogleSignInRequest& request, Done done) override;
  void SignOut() override {}
  bool IsAvailable() const override { return false; }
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
  bool IsAvailable() const override { return false; }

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

// The test forms ------------------------------------------------------------

inline constexpr const char* kSignInSetting = "GLINTNOVA_SIGN_IN";
inline constexpr const char* kSignInIdentitiesSetting = "GLINTNOVA_SIGN_IN_IDENTITIES";
inline constexpr const char* kSignInTestKeySetting = "GLINTNOVA_SIGN_IN_TEST_KEY";

// One scripted sign-in.
struct TestIdentity {
  enum class Kind { Google, Facebook, Expired, Forged, Cancel, Error };
  Kind kind = Kind::Error;
  std::string subject;  // the provider's user id
  std::string email;    // may be empty for Facebook
  std::string name;
};

// The identities of a script; an entry that does not parse is a failing
// sign-in (with a warning naming it).
std::vector<TestIdentity> ParseTestIdentities(const std::string& script);

// A token of the test forms: "gnt1.<payload hex>.<HMAC-SHA256 hex>", the
// payload being the lines "google" or "facebook", the subject, the e-mail and
// the expiry in Unix milliseconds. Empty without a key.
std::string MakeTestSignInToken(const std::string& key, const std::string& provider, const std::string& subject,
                                const std::string& email, int64_t expiryMs);

// The identities of one script, shared by the two test services (each
// sign-in of either takes the next one).
class TestIdentityScript {
 public:
  TestIdentityScript(std::vector<TestIdentity> identities, std::string key)
      : identities_(std::move(identities)), key_(std::move(key)) {}
  TestIdentity Next();
  const std::string& Key() const { return key_; }
  // The token of a signed-in identity: valid for a day, expired, or forged.
  std::string TokenFor(const TestIdentity& identity, const std::string& provider) const;
  size_t Used() const { return next_; }

 private:
  std::vector<TestIdentity> identities_;
  std::string key_;
  size_t next_ = 0;
};

class TestGoogleSignIn : public GoogleSignInService {
 public:
  explicit TestGoogleSignIn(std::shared_ptr<TestIdentityScript> script) : script_(std::move(script)) {}
  void SignIn(const GoogleSignInRequest& request, Done done) override;
  void SignOut() override { ++signOuts; }
  int signOuts = 0;

 private:
  std::shared_ptr<TestIdentityScript> script_;
};

class TestFacebook : public FacebookService {
 public:
  explicit TestFacebook(std::shared_ptr<TestIdentityScript> script) : script_(std::move(script)) {}
  bool IsInitialized() const override { return initialized_; }
  void Init(InitDone done) override;
  bool IsLoggedIn() const override { return !token_.empty(); }
  std::string AccessToken() const override { return token_; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) override;
  void GraphGet(const std::string& query, GraphDone done) override;
  void LogOut() override { token_.clear(); }

 private:
  std::shared_ptr<TestIdentityScript> script_;
  bool initialized_ = false;
  std::string token_;
  TestIdentity user_;
};

// Installs the test forms over one script (tests and the setting above).
void InstallTestSignIn(const std::string& script, const std::string& key);

}  // namespace engine
