/*
 * Signs a user in through the system browser with the OAuth authorization-code flow and a PKCE
 * verifier. BrowserAuthorizer binds a one-off HTTP server on the loopback address, opens the
 * provider's page, waits for the redirect on a background thread, then exchanges the code for
 * tokens. The Google and Facebook services turn that result into their own answers, and the last
 * functions choose between them and the plain desktop ones. SignInJobs owns the background threads
 * and joins them on destruction; their answers return through MainThreadQueue. Owner and job share
 * the session, whose mutex guards what both change.
 */
#include "engine/services/browser_sign_in.h"

#include <curl/curl.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <rapidjson/document.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/device/application.h"
#include "engine/log/logger.h"
#include "engine/services/main_thread_queue.h"

namespace engine {

// ---- background jobs ----

class SignInJobs {
 public:
  // Waits for all work to end, so an owner that wants a quick shutdown must first tell its jobs to
  // stop.
  ~SignInJobs() {
    for (Job& job : jobs_) job.thread.join();
  }
  // The flag is set as the last act of the thread and shared by pointer, because the Job holding
  // it may move when the vector grows or shrinks. Call this from the owner's thread only: jobs_
  // has no lock.
  void Run(std::function<void()> work) {
    Prune();
    auto done = std::make_shared<std::atomic<bool>>(false);
    jobs_.push_back({std::thread([work = std::move(work), done] {
                       work();
                       *done = true;
                     }),
                     done});
  }

 private:
  struct Job {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  // Finished jobs are joined (at once: their threads have ended).
  void Prune() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
      if (!*it->done) {
        ++it;
        continue;
      }
      it->thread.join();
      it = jobs_.erase(it);
    }
  }
  std::vector<Job> jobs_;
};

namespace {

constexpr const char* kTag = "SignIn";
constexpr long kExchangeTimeoutSeconds = 30;

// EVP_EncodeBlock needs four characters per three bytes, rounded up, plus a terminator, which
// lands on the string's own. For 32 bytes that is 44 characters, and dropping the one = leaves 43.
std::string Base64Url(const unsigned char* bytes, size_t size) {
  std::string text(4 * ((size + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(size));
  text.resize(static_cast<size_t>(written));
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

// A value no one can guess, from the cryptographic random source.
std::string RandomText() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  return Base64Url(bytes, sizeof bytes);
}

// The S256 form of PKCE: the page's address carries only this hash, and the verifier itself goes
// out with the code exchange.
std::string Challenge(const std::string& verifier) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
  return Base64Url(digest, sizeof digest);
}

std::string Escaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char would shift to an index outside kHex. A space
  // becomes %20, not +, and a slash becomes %2F.
  for (const unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string Form(const Fields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += Escaped(name) + '=' + Escaped(value);
  }
  return out;
}

// A Graph query may already hold parameters: /me?fields=id is continued with &, a bare endpoint
// with ?.
std::string WithQuery(const std::string& url, const std::string& query) {
  return url + (url.find('?') == std::string::npos ? '?' : '&') + query;
}

struct HttpAnswer {
  long status = 0;
  std::string body;
  std::string error;
};

// libcurl hands over the body in pieces and takes a smaller count in return as a failed write,
// which ends the transfer.
size_t Collect(char* data, size_t size, size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

// One request on the calling (background) thread; a body makes it a form POST.
HttpAnswer Fetch(const std::string& url, const std::string* formBody) {
  HttpAnswer answer;
  CURL* easy = curl_easy_init();
  if (!easy) {
    answer.error = "no HTTP client";
    return answer;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, kExchangeTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer.body);
  curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (formBody) {
    // libcurl does not copy the body, so formBody must live until curl_easy_perform returns.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, formBody->c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(formBody->size()));
  }
  const CURLcode code = curl_easy_perform(easy);
  if (code == CURLE_OK) {
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
  } else {
    answer.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
  return answer;
}

// A text member of a JSON object; empty when absent or not a text.
std::string TextMember(const std::string& json, const char* name) {
  rapidjson::Document doc;
  doc.Parse(json.c_str(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) return {};
  const auto it = doc.FindMember(name);
  return it != doc.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                       : std::string();
}

constexpr const char* kFinishedPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>GlintNova</title></head>"
    "<body><p>The sign-in is finished. You may close this page and go back to the game.</p></body></html>";

}  // namespace

// ---- one authorisation ----

struct BrowserAuthorizer::Session {
  // Guards the fields that change after the job starts. page is not among them: it is set before
  // the session is shared and stays as it is.
  std::mutex mutex;
  std::condition_variable changed;
  Done done;  // replaced by a later Start while this one runs
  bool answered = false;
  bool cancelled = false;
  std::string code, state, error;  // the provider's answer on the loopback address
  std::string page;                // the sign-in page, shown again by a later Start
  bool finished = false;           // its answer is on its way: a later Start begins anew
  httplib::Server server;
};

BrowserSignInConfig BrowserSignInConfig::Google(std::string clientId, std::string clientSecret) {
  BrowserSignInConfig c;
  c.clientId = std::move(clientId);
  c.clientSecret = std::move(clientSecret);
  c.authorizeEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";
  c.tokenEndpoint = "https://oauth2.googleapis.com/token";
  c.scope = "openid email";
  return c;
}

BrowserSignInConfig BrowserSignInConfig::Facebook(std::string appId) {
  BrowserSignInConfig c;
  c.clientId = std::move(appId);
  c.authorizeEndpoint = "https://www.facebook.com/v19.0/dialog/oauth";
  c.tokenEndpoint = "https://graph.facebook.com/v19.0/oauth/access_token";
  c.graphEndpoint = "https://graph.facebook.com/v19.0";
  c.scope = "public_profile,email";
  return c;
}

BrowserAuthorizer::BrowserAuthorizer(BrowserSignInConfig config)
    : config_(std::move(config)), jobs_(std::make_unique<SignInJobs>()) {
  if (!config_.openBrowser) config_.openBrowser = [](const std::string& url) { Application::OpenURL(url); };
}

BrowserAuthorizer::~BrowserAuthorizer() {
  // Wakes a job that waits for the browser, since the join below would otherwise last until its
  // timeout. A token exchange already under way is not cut short; the join waits for it, for about
  // kExchangeTimeoutSeconds at most.
  if (session_) {
    std::lock_guard lock(session_->mutex);
    session_->cancelled = true;
    session_->changed.notify_all();
  }
  // Only after the lock is released: the job needs the mutex to leave its wait, so joining inside
  // the block would deadlock.
  jobs_.reset();
}

void BrowserAuthorizer::Start(Done done) {
  auto answer = [](Done d, BrowserAuthorization result) {
    MainThreadQueue::Post([d = std::move(d), result = std::move(result)] {
      if (d) d(result);
    });
  };
  if (session_) {
    std::unique_lock lock(session_->mutex);
    // The job sets finished in the same lock in which it takes done away, so a second Start either
    // hands its callback to the running job, replacing the first one, or begins a new session; it
    // cannot fall in between.
    if (!session_->finished) {
      session_->done = std::move(done);
      lock.unlock();
      config_.openBrowser(session_->page);
      return;
    }
  }
  auto session = std::make_shared<Session>();
  session->done = std::move(done);
  const std::string state = RandomText();
  const std::string verifier = RandomText();
  // A shared pointer captured by the handler would make the session own itself, and it would never
  // be freed.
  Session* raw = session.get();  // the server lives inside the session
  session->server.Get("/", [raw](const httplib::Request& request, httplib::Response& response) {
    {
      std::lock_guard lock(raw->mutex);
      // Only the first request counts; a reload of the page is answered but cannot change the
      // values the job is reading.
      if (!raw->answered) {
        raw->answered = true;
        raw->code = request.get_param_value("code");
        raw->state = request.get_param_value("state");
        raw->error = request.get_param_value("error");
        raw->changed.notify_all();
      }
    }
    response.set_content(kFinishedPage, "text/html; charset=utf-8");
  });
  // The system picks the port, so it must be bound before the redirect address and the page can be
  // built. Missing random text takes the same failure path as a failed bind.
  const int port = state.empty() || verifier.empty() ? -1 : session->server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    Logger::Log(LogType::Warning, kTag, "no loopback address for the sign-in's answer");
    BrowserAuthorization failed;
    failed.error = "no loopback address for the answer";
    return answer(std::move(session->done), std::move(failed));
  }
  const std::string redirect = "http://127.0.0.1:" + std::to_string(port) + "/";
  session->page = WithQuery(config_.authorizeEndpoint, Form({{"response_type", "code"},
                                                               {"client_id", config_.clientId},
                                                               {"redirect_uri", redirect},
                                                               {"scope", config_.scope},
                                                               {"state", state},
                                                               {"code_challenge", Challenge(verifier)},
                                                               {"code_challenge_method", "S256"}}));
  session_ = session;
  // The job holds the session and copies of all else it needs, never this, so session_ may be
  // replaced while the job is still ending.
  jobs_->Run([session, config = config_, state, verifier, redirect, answer] {
    std::atomic<bool> listening{true};
    std::thread listener([session, &listening] {
      session->server.listen_after_bind();
      listening = false;
    });
    // Stopping a server works only once it runs.
    while (listening && !session->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bool answered = false, cancelled = false;
    std::string code, returnedState, error;
    {
      std::unique_lock lock(session->mutex);
      session->changed.wait_for(lock, std::chrono::seconds(config.timeoutSeconds),
                                [&] { return session->answered || session->cancelled; });
      answered = session->answered;
      cancelled = session->cancelled;
      code = session->code;
      returnedState = session->state;
      error = session->error;
    }
    // Outside the lock, because the join waits for a handler in progress and that handler takes
    // the same mutex.
    session->server.stop();
    listener.join();
    if (cancelled) return;  // the service is gone: no one to answer
    BrowserAuthorization result;
    if (!answered) {
      result.outcome = BrowserAuthorization::Outcome::Denied;
      result.error = "the sign-in was not finished in time";
    } else if (!error.empty()) {
      result.outcome = error == "access_denied" ? BrowserAuthorization::Outcome::Denied
                                                : BrowserAuthorization::Outcome::Failed;
      result.error = "the provider answered " + error;
    } else if (returnedState != state || code.empty()) {
      // Not the answer to this sign-in's page: its code is never sent on.
      result.error = "the answer does not belong to this sign-in";
    } else {
      // OAuth wants the same redirect_uri here as in the page; the verifier shows that the code is
      // redeemed by whoever sent the challenge.
      Fields fields{{"grant_type", "authorization_code"},
                    {"code", code},
                    {"redirect_uri", redirect},
                    {"client_id", config.clientId},
                    {"code_verifier", verifier}};
      // An empty secret is left out altogether, as with the Facebook configuration, which sets
      // none.
      if (!config.clientSecret.empty()) fields.emplace_back("client_secret", config.clientSecret);
      const std::string body = Form(fields);
      HttpAnswer exchange = Fetch(config.tokenEndpoint, &body);
      if (exchange.status == 200) {
        result.outcome = BrowserAuthorization::Outcome::Granted;
        result.tokenJson = std::move(exchange.body);
      } else {
        result.error = exchange.error.empty() ? "the token endpoint answered " + std::to_string(exchange.status)
                                              : exchange.error;
      }
    }
    Done done;
    {
      std::lock_guard lock(session->mutex);
      done = std::move(session->done);
      session->finished = true;
    }
    answer(std::move(done), std::move(result));
  });
  config_.openBrowser(session->page);
}

// ---- Google ----

std::string IdTokenEmail(const std::string& idToken) {
  // For a.b.c the dots are at 1 and 3, so the payload is the one character b; fewer than two dots
  // give an empty email.
  const size_t first = idToken.find('.');
  const size_t second = first == std::string::npos ? first : idToken.find('.', first + 1);
  if (second == std::string::npos) return {};
  std::string payload = idToken.substr(first + 1, second - first - 1);
  for (char& c : payload) c = c == '-' ? '+' : c == '_' ? '/' : c;
  while (payload.size() % 4 != 0) payload += '=';
  std::string json(payload.size(), '\0');
  const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(json.data()),
                                   reinterpret_cast<const unsigned char*>(payload.data()), static_cast<int>(payload.size()));
  if (size < 0) return {};
  // EVP_DecodeBlock counts padding as zero bytes: six characters, padded to eight, hold 4 bytes
  // but report 6, and the loop below drops the last two.
  json.resize(static_cast<size_t>(size));
  while (!json.empty() && json.back() == '\0') json.pop_back();  // the padding's bytes
  return TextMember(json, "email");
}

void BrowserGoogleSignIn::SignIn(const GoogleSignInRequest& request, Done done) {
  // A silent request must not open a browser, and no earlier sign-in is stored here, so it is
  // answered with an error on the main thread.
  if (request.silent) {
    MainThreadQueue::Post([done = std::move(done)] {
      GoogleSignInAnswer answer;
      answer.error = "no Google sign-in is kept on this device";
      if (done) done(answer);
    });
    return;
  }
  authorizer_.Start([done = std::move(done)](const BrowserAuthorization& result) {
    GoogleSignInAnswer answer;
    using Outcome = BrowserAuthorization::Outcome;
    // Denied covers both a refusal on the page and a sign-in that ran out of time, so both are
    // reported as cancelled.
    if (result.outcome == Outcome::Denied) {
      answer.status = GoogleSignInAnswer::Status::Cancelled;
    } else if (result.outcome == Outcome::Granted) {
      answer.idToken = TextMember(result.tokenJson, "id_token");
      answer.email = IdTokenEmail(answer.idToken);
      answer.status = answer.idToken.empty() ? GoogleSignInAnswer::Status::Error : GoogleSignInAnswer::Status::Success;
      if (answer.idToken.empty()) answer.error = "the token endpoint gave no id token";
    } else {
      answer.error = result.error;
    }
    if (done) done(answer);
  });
}

// ---- Facebook ----

BrowserFacebook::BrowserFacebook(BrowserSignInConfig config)
    : authorizer_(std::move(config)), jobs_(std::make_unique<SignInJobs>()) {}
// Defined here, where SignInJobs is a complete type, as unique_ptr needs to delete it; running
// Graph requests are waited for.
BrowserFacebook::~BrowserFacebook() = default;

void BrowserFacebook::Init(InitDone done) {
  initialized_ = true;
  if (done) done();
}

bool BrowserFacebook::IsLoggedIn() const { return !token_->empty(); }
std::string BrowserFacebook::AccessToken() const { return *token_; }
void BrowserFacebook::LogOut() { token_->clear(); }

void BrowserFacebook::LogInWithReadPermissions(const std::vector<std::string>&, LoginDone done) {
  // Captures token_ and not this, so the callback reaches the token without the service. The
  // permission list is not used: the page asks for the scope in the configuration.
  authorizer_.Start([token = token_, done = std::move(done)](const BrowserAuthorization& result) {
    FacebookLoginAnswer answer;
    using Outcome = BrowserAuthorization::Outcome;
    if (result.outcome == Outcome::Denied) {
      answer.cancelled = true;
    } else if (result.outcome == Outcome::Granted && !TextMember(result.tokenJson, "access_token").empty()) {
      *token = TextMember(result.tokenJson, "access_token");
      answer.accessToken = *token;
      answer.rawResult = "{\"granted\":true}";
    } else {
      answer.hasError = true;
      answer.error = result.outcome == Outcome::Granted ? "the token endpoint gave no access token" : result.error;
    }
    if (done) done(answer);
  });
}

void BrowserFacebook::GraphGet(const std::string& query, GraphDone done) {
  if (token_->empty()) {
    MainThreadQueue::Post([done = std::move(done)] {
      FacebookGraphAnswer answer;
      answer.hasError = true;
      answer.error = "not logged in";
      if (done) done(answer);
    });
    return;
  }
  // query is appended to the endpoint as it is, so it must bring its own leading slash and
  // escaping; only the token is escaped here.
  const std::string url = WithQuery(authorizer_.Config().graphEndpoint + query, "access_token=" + Escaped(*token_));
  jobs_->Run([url, done = std::move(done)] {
    HttpAnswer fetched = Fetch(url, nullptr);
    FacebookGraphAnswer answer;
    if (fetched.status == 200) {
      answer.json = std::move(fetched.body);
    } else {
      answer.hasError = true;
      answer.error = fetched.error.empty() ? "the Graph API answered " + std::to_string(fetched.status) : fetched.error;
    }
    MainThreadQueue::Post([done, answer] {
      if (done) done(answer);
    });
  });
}

// ---- choosing the services ----

BrowserSignInConfigs& ChosenBrowserSignIn() {
  static BrowserSignInConfigs configs;
  return configs;
}

// The factories below read the configurations when they are called, so only services made after
// this call follow it.
void UseBrowserSignIn(BrowserSignInConfig google, BrowserSignInConfig facebook) {
  ChosenBrowserSignIn() = {std::move(google), std::move(facebook)};
}

std::unique_ptr<GoogleSignInService> MakeDesktopGoogleSignIn() {
  const BrowserSignInConfig& config = ChosenBrowserSignIn().google;
  // An empty client id means that no browser sign-in is set up, and the plain desktop service
  // takes its place.
  if (config.clientId.empty()) return std::make_unique<DesktopGoogleSignIn>();
  return std::make_unique<BrowserGoogleSignIn>(config);
}

std::unique_ptr<FacebookService> MakeDesktopFacebook() {
  const BrowserSignInConfig& config = ChosenBrowserSignIn().facebook;
  if (config.clientId.empty()) return std::make_unique<DesktopFacebook>();
  return std::make_unique<BrowserFacebook>(config);
}

}  // namespace engine
