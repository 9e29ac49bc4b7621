// The browser sign-in against a stand-in authorisation peer on loopback: the
// peer checks the page's query, answers on the redirect address with a code
// (or a refusal, or a foreign state), and gives tokens only for the code and
// the verifier of the challenge it was shown. A test user agent stands in for
// the system browser: it fetches the page and follows the redirect.

#include "engine/services/browser_sign_in.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/main_thread_queue.h"

namespace engine {
namespace {

// Base64 with the URL alphabet and no padding, the form PKCE challenges and token parts use. A
// 32-byte digest gets 4 * ((32 + 2) / 3) = 44 characters, the last of them "=", so 43 remain.
std::string Base64Url(const std::string& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock also writes a zero byte after the text. It falls on the string's own
  // terminator, so the buffer needs no extra room.
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(n));
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

// The challenge is the encoded raw digest, not its hex text. The string is built with an explicit
// length because a digest may hold zero bytes.
std::string S256(const std::string& verifier) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
  return Base64Url(std::string(reinterpret_cast<const char*>(digest), sizeof digest));
}

// The provider: an authorisation page, a token endpoint and a Graph query.
class Provider {
 public:
  // ForeignState grants a code but returns a state the game never sent, so the state check alone
  // has to reject the answer.
  enum class Page { Grant, Refuse, ForeignState };
  Page page = Page::Grant;
  bool tokenFails = false;

  Provider() {
    server_.Get("/authorize", [this](const httplib::Request& q, httplib::Response& r) {
      // Handlers run on the server's threads while the test reads the recorded values from its
      // own, hence the lock here and in the accessors.
      std::lock_guard lock(mutex_);
      query_ = q.params;
      // Kept from the latest page shown; the token endpoint later hashes the verifier and compares
      // it with this value.
      challenge_ = q.get_param_value("code_challenge");
      const std::string back = q.get_param_value("redirect_uri");
      const std::string state = page == Page::ForeignState ? "not-yours" : q.get_param_value("state");
      const std::string answer = page == Page::Refuse ? "?error=access_denied&state=" + state
                                                      : "?code=the-code&state=" + state;
      r.set_redirect(back + answer);
    });
    server_.Post("/token", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard lock(mutex_);
      // Counted before the checks, so a refused exchange counts as well as a granted one.
      ++exchanges_;
      exchange_ = q.params;
      // Both must hold: the code this page handed out, and a verifier whose hash is the recorded
      // challenge. A client that sent a wrong verifier would get a 400 here.
      const bool proven = q.get_param_value("code") == "the-code" && S256(q.get_param_value("code_verifier")) == challenge_;
      if (tokenFails || !proven) {
        r.status = 400;
        r.set_content(R"({"error":"invalid_grant"})", "application/json");
        return;
      }
      // An id token whose payload names the user's address.
      const std::string idToken = Base64Url(R"({"alg":"none"})") + "." +
                                  Base64Url(R"({"sub":"42","email":"mina@example.com"})") + ".sig";
      // The id token goes into the JSON unescaped, which works because base64url text and dots
      // hold no quotes or backslashes.
      r.set_content(R"({"access_token":"fb-token","id_token":")" + idToken + R"(","token_type":"Bearer"})",
                    "application/json");
    });
    // The route matches the path alone, so extra parameters such as fields do not matter; only the
    // access token decides between 401 and the profile.
    server_.Get("/graph/me", [](const httplib::Request& q, httplib::Response& r) {
      if (q.get_param_value("access_token") != "fb-token") {
        r.status = 401;
        return;
      }
      r.set_content(R"({"id":"1001","name":"Mina","email":"mina@example.com"})", "application/json");
    });
    // Binding comes before the thread starts, so the port is known to Url from here on. The wait
    // below ends once the server is running, so neither a first request nor the destructor's stop
    // can come too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Provider() {
    // listen_after_bind returns only once the server is stopped, so a join placed first would wait
    // forever.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Gives a parameter of the latest page request. A missing parameter and an empty one both read
  // as an empty string.
  std::string Query(const char* name) {
    std::lock_guard lock(mutex_);
    auto it = query_.find(name);
    return it == query_.end() ? "" : it->second;
  }
  std::string Exchanged(const char* name) {
    std::lock_guard lock(mutex_);
    auto it = exchange_.find(name);
    return it == exchange_.end() ? "" : it->second;
  }
  int Exchanges() {
    std::lock_guard lock(mutex_);
    return exchanges_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Guards the recorded queries, the challenge and the exchange count below.
  std::mutex mutex_;
  httplib::Params query_, exchange_;
  std::string challenge_;
  int exchanges_ = 0;
};

// The user agent: fetches each opened page and follows its redirect to the
// game's loopback address.
class Browser {
 public:
  // A visit may still be reading its last response when the test ends; joining is required because
  // destroying a joinable thread terminates the program.
  ~Browser() {
    for (auto& t : visits_) t.join();
  }
  void Open(const std::string& url) {
    ++opened;
    // Each visit has its own thread because the fetch blocks until the redirect is answered, and
    // the caller must get control back. The address is captured by copy, as the reference may end
    // before the thread does.
    visits_.emplace_back([url] {
      const size_t pathAt = url.find('/', url.find("://") + 3);
      httplib::Client client(url.substr(0, pathAt));
      // Following the redirect is what carries the code or the refusal to the game's listener;
      // without it the sign-in would get no answer.
      client.set_follow_location(true);
      client.Get(url.substr(pathAt).c_str());
    });
  }
  int opened = 0;

 private:
  std::vector<std::thread> visits_;
};

class BrowserSignInTest : public ::testing::Test {
 protected:
  BrowserSignInConfig Config() {
    BrowserSignInConfig c;
    c.clientId = "client-7";
    c.clientSecret = "installed-app-secret";
    c.authorizeEndpoint = provider_.Url("/authorize");
    c.tokenEndpoint = provider_.Url("/token");
    c.graphEndpoint = provider_.Url("/graph");
    c.scope = "openid email";
    c.openBrowser = [this](const std::string& url) { browser_.Open(url); };
    return c;
  }
  // Runs the main thread's queue until the condition holds (bounded).
  static bool Until(const std::function<bool()>& done) {
    // At most 2000 rounds of 5 ms, so about ten seconds before a missing answer fails the test.
    // Draining is essential: answers are delivered through this queue, and sleeping alone would
    // never run the callbacks.
    for (int i = 0; i < 2000 && !done(); ++i) {
      MainThreadQueue::Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  // Declared before the browser so that it is destroyed after it: pending visits are joined while
  // the provider still serves them.
  Provider provider_;
  Browser browser_;
};

TEST_F(BrowserSignInTest, AGoogleSignInExchangesItsCodeWithTheVerifierForTheIdToken) {
  BrowserGoogleSignIn google(Config());
  std::optional<GoogleSignInAnswer> answer;
  GoogleSignInRequest request;
  // The callback runs on this thread, inside the drain, so the captured answer needs no lock.
  google.SignIn(request, [&](const GoogleSignInAnswer& a) { answer = a; });
  ASSERT_TRUE(Until([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->status, GoogleSignInAnswer::Status::Success);
  EXPECT_EQ(answer->email, "mina@example.com");
  EXPECT_EQ(IdTokenEmail(answer->idToken), "mina@example.com");
  // The page asked for a code, with a PKCE challenge and a loopback address.
  EXPECT_EQ(provider_.Query("response_type"), "code");
  EXPECT_EQ(provider_.Query("client_id"), "client-7");
  EXPECT_EQ(provider_.Query("code_challenge_method"), "S256");
  EXPECT_EQ(provider_.Query("scope"), "openid email");
  // rfind with position 0 tests only the start of the string, so this checks the prefix and leaves
  // the port free.
  EXPECT_EQ(provider_.Query("redirect_uri").rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_GE(provider_.Query("state").size(), 32u);
  // The exchange proves the challenge and carries the secret of the setting.
  EXPECT_EQ(provider_.Exchanged("grant_type"), "authorization_code");
  EXPECT_EQ(provider_.Exchanged("client_secret"), "installed-app-secret");
  // An authorisation server compares the two, so the exchange must repeat the very address the
  // page was given, port included.
  EXPECT_EQ(provider_.Exchanged("redirect_uri"), provider_.Query("redirect_uri"));
}

// The expected exchange count shows where each sign-in stops: a refusal or a foreign state must
// end before the code is sent on, while the third row reaches the token endpoint once and is
// turned down there.
TEST_F(BrowserSignInTest, RefusalsForeignAnswersAndFailedExchangesSignNoOneIn) {
  struct Row {
    const char* name;
    Provider::Page page;
    bool tokenFails;
    GoogleSignInAnswer::Status status;
    int exchanges;
  } const rows[] = {
      {"the user refuses", Provider::Page::Refuse, false, GoogleSignInAnswer::Status::Cancelled, 0},
      {"an answer to another page", Provider::Page::ForeignState, false, GoogleSignInAnswer::Status::Error, 0},
      {"the exchange is refused", Provider::Page::Grant, true, GoogleSignInAnswer::Status::Error, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    provider_.page = row.page;
    provider_.tokenFails = row.tokenFails;
    // The provider and its counter live through all rows, so each row is judged by the difference.
    const int before = provider_.Exchanges();
    BrowserGoogleSignIn google(Config());
    std::optional<GoogleSignInAnswer> answer;
    google.SignIn(GoogleSignInRequest{}, [&](const GoogleSignInAnswer& a) { answer = a; });
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, row.status);
    EXPECT_TRUE(answer->idToken.empty());
    EXPECT_EQ(provider_.Exchanges() - before, row.exchanges);
    // No credential in the reason given.
    EXPECT_EQ(answer->error.find("the-code"), std::string::npos);
    EXPECT_EQ(answer->error.find("installed-app-secret"), std::string::npos);
  }
}

TEST_F(BrowserSignInTest, ASilentGoogleSignInFailsWithoutOpeningThePage) {
  BrowserGoogleSignIn google(Config());
  std::optional<GoogleSignInAnswer> answer;
  GoogleSignInRequest request;
  request.silent = true;
  google.SignIn(request, [&](const GoogleSignInAnswer& a) { answer = a; });
  // Until tests its condition before the first drain, so this holds whether the answer comes at
  // once or through the queue.
  ASSERT_TRUE(Until([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->status, GoogleSignInAnswer::Status::Error);
  EXPECT_EQ(browser_.opened, 0);
}

TEST_F(BrowserSignInTest, AFacebookLoginKeepsItsTokenForTheRunAndTheGraphQueryUsesIt) {
  BrowserFacebook facebook(Config());
  EXPECT_FALSE(facebook.IsLoggedIn());
  std::optional<FacebookLoginAnswer> login;
  facebook.LogInWithReadPermissions({"public_profile", "email"}, [&](const FacebookLoginAnswer& a) { login = a; });
  ASSERT_TRUE(Until([&] { return login.has_value(); }));
  EXPECT_FALSE(login->hasError);
  EXPECT_FALSE(login->rawResult.empty());
  EXPECT_TRUE(facebook.IsLoggedIn());
  EXPECT_EQ(facebook.AccessToken(), "fb-token");
  std::optional<FacebookGraphAnswer> profile;
  // The query is appended to the graph endpoint, giving /graph/me on the provider, which answers
  // only if the service adds the token from the login.
  facebook.GraphGet("/me?fields=id,name,email", [&](const FacebookGraphAnswer& a) { profile = a; });
  ASSERT_TRUE(Until([&] { return profile.has_value(); }));
  EXPECT_FALSE(profile->hasError);
  // Compared as exact text: the service must hand the body on unchanged.
  EXPECT_EQ(profile->json, R"({"id":"1001","name":"Mina","email":"mina@example.com"})");
  facebook.LogOut();
  EXPECT_FALSE(facebook.IsLoggedIn());
}

// A second sign-in while the first page is open shows that page again and
// gets its answer.
TEST_F(BrowserSignInTest, ASecondSignInWhileThePageIsOpenTakesItsAnswer) {
  BrowserSignInConfig config = Config();
  std::vector<std::string> pages;
  // Pages are only recorded, not visited, so the first sign-in is sure to be still open when the
  // second starts.
  config.openBrowser = [&pages](const std::string& url) { pages.push_back(url); };
  BrowserGoogleSignIn google(config);
  int first = 0;
  std::optional<GoogleSignInAnswer> second;
  google.SignIn(GoogleSignInRequest{}, [&](const GoogleSignInAnswer&) { ++first; });
  google.SignIn(GoogleSignInRequest{}, [&](const GoogleSignInAnswer& a) { second = a; });
  // Checked without waiting, so SignIn has to open the page before it returns. The assertion also
  // protects the indexing below.
  ASSERT_EQ(pages.size(), 2u);
  // Equal addresses mean the same state, challenge and port, so one visit can finish the running
  // sign-in.
  EXPECT_EQ(pages[0], pages[1]);
  browser_.Open(pages[1]);
  ASSERT_TRUE(Until([&] { return second.has_value(); }));
  EXPECT_EQ(second->status, GoogleSignInAnswer::Status::Success);
  EXPECT_EQ(first, 0);
}

TEST_F(BrowserSignInTest, AProviderWithoutAClientIdHasNoService) {
  // Emptying both slots makes the next Current choose afresh; a service chosen earlier would
  // otherwise hide the new configuration.
  auto chooseAgain = [] {
    GoogleSignInService::Install(nullptr);
    FacebookService::Install(nullptr);
  };
  // Cleared first, since a value inherited from the environment would select the test forms and
  // decide the result.
  unsetenv(kSignInSetting);
  UseBrowserSignIn(Config(), BrowserSignInConfig{});
  chooseAgain();
  EXPECT_TRUE(GoogleSignInService::Current().IsAvailable());
  EXPECT_FALSE(FacebookService::Current().IsAvailable());
  UseBrowserSignIn(BrowserSignInConfig{}, BrowserSignInConfig{});
  chooseAgain();
  EXPECT_FALSE(GoogleSignInService::Current().IsAvailable());
  // The test forms when the run asks for them, whatever the build holds.
  setenv(kSignInSetting, "test", 1);
  // The configurations without client ids are still in place, so availability can now come only
  // from the setting.
  chooseAgain();
  EXPECT_TRUE(GoogleSignInService::Current().IsAvailable());
  EXPECT_TRUE(FacebookService::Current().IsAvailable());
  // Later tests in the same process must not inherit the setting or the test forms chosen under
  // it.
  unsetenv(kSignInSetting);
  chooseAgain();
}

// Only the middle part matters, so "h" and "s" stand for header and signature. A payload without
// the claim, one that is not JSON and a text without dots all give an empty string.
TEST(IdTokenEmailTest, AnAddressOnlyFromAWellFormedPayload) {
  const auto part = [](const std::string& json) { return Base64Url(json); };
  EXPECT_EQ(IdTokenEmail("h." + part(R"({"email":"a@b.c"})") + ".s"), "a@b.c");
  EXPECT_EQ(IdTokenEmail("h." + part(R"({"sub":"1"})") + ".s"), "");
  EXPECT_EQ(IdTokenEmail("h." + part("not json") + ".s"), "");
  EXPECT_EQ(IdTokenEmail("no-dots"), "");
  EXPECT_EQ(IdTokenEmail(""), "");
}

}  // namespace
}  // namespace engine
