/*
 * Chooses the Google and Facebook services of a run and implements the forms that work without a
 * real provider. Current fills an empty slot on first use, from the environment setting, and
 * Install replaces what is there. The desktop forms fail each sign-in and query, while the test
 * forms play a script of identities and sign tokens for them. Both test services draw from one
 * shared script, so the order of sign-ins across the two decides who gets which identity. Sign-in
 * and query answers go through the main thread's queue, but Init calls back directly.
 */
#include "engine/services/social_sign_in.h"

#include <openssl/hmac.h>

#include <chrono>
#include <cstdlib>

#include "engine/log/logger.h"
#include "engine/services/browser_sign_in.h"
#include "engine/services/main_thread_queue.h"

namespace engine {
namespace {

std::unique_ptr<GoogleSignInService>& InstalledGoogle() {
  static std::unique_ptr<GoogleSignInService> service;
  return service;
}
std::unique_ptr<FacebookService>& InstalledFacebook() {
  static std::unique_ptr<FacebookService> service;
  return service;
}

// Both providers share the flag, so a Google sign-in followed by a Facebook login logs one line,
// not two.
void WarnOnce() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  Logger::Log(LogType::Warning, "SignIn", std::string("Google and Facebook ") + kSignInNotAvailable);
}

std::string Setting(const char* name) {
  // getenv gives null for an unset variable, which must not reach std::string; unset and empty
  // therefore read the same.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool TestFormsChosen() { return Setting(kSignInSetting) == "test"; }

// The services in use when none was installed: the test forms when the
// setting asks for them, else the desktop forms.
void InstallBySetting() {
  if (InstalledGoogle() && InstalledFacebook()) return;
  // The test forms are installed as a pair because they share one script; the desktop branch below
  // fills only the slots that are empty.
  if (TestFormsChosen()) {
    InstallTestSignIn(Setting(kSignInIdentitiesSetting), Setting(kSignInTestKeySetting));
    return;
  }
  if (!InstalledGoogle()) InstalledGoogle() = MakeDesktopGoogleSignIn();
  if (!InstalledFacebook()) InstalledFacebook() = MakeDesktopFacebook();
}

std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High half first: the byte 0xAF gives 10 and 15, so "af". The bytes must be unsigned, or the
    // shift could produce a negative index.
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

int64_t NowMs() {
  // The wall clock is needed because token expiries are Unix times that another process compares
  // with its own clock.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string JsonQuoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // Control characters are dropped, not escaped: a, newline, b becomes "ab". Without the cast,
    // bytes from 0x80 up could be negative where char is signed, and UTF-8 text would lose them.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

}  // namespace

GoogleSignInService& GoogleSignInService::Current() {
  // Also taken after Install(nullptr), so the environment is read again then. A reference obtained
  // earlier dies when its service is replaced.
  if (!InstalledGoogle()) InstallBySetting();
  return *InstalledGoogle();
}
void GoogleSignInService::Install(std::unique_ptr<GoogleSignInService> service) { InstalledGoogle() = std::move(service); }

FacebookService& FacebookService::Current() {
  if (!InstalledFacebook()) InstallBySetting();
  return *InstalledFacebook();
}
void FacebookService::Install(std::unique_ptr<FacebookService> service) { InstalledFacebook() = std::move(service); }

void DesktopGoogleSignIn::SignIn(const GoogleSignInRequest&, Done done) {
  WarnOnce();
  MainThreadQueue::Post([done = std::move(done)] {
    GoogleSignInAnswer answer;
    // The status keeps its default, Error, so only the text needs setting.
    answer.error = kSignInNotAvailable;
    if (done) done(answer);
  });
}

void DesktopFacebook::Init(InitDone done) {
  // Initialisation succeeds even though the service is unavailable, so callers that wait for it
  // carry on and meet the failure at login.
  initialized_ = true;
  if (done) done();
}

void DesktopFacebook::LogInWithReadPermissions(const std::vector<std::string>&, LoginDone done) {
  WarnOnce();
  MainThreadQueue::Post([done = std::move(done)] {
    FacebookLoginAnswer answer;
    answer.hasError = true;
    answer.error = kSignInNotAvailable;
    if (done) done(answer);
  });
}

void DesktopFacebook::GraphGet(const std::string&, GraphDone done) {
  // A query fails like a login but logs no warning.
  MainThreadQueue::Post([done = std::move(done)] {
    FacebookGraphAnswer answer;
    answer.hasError = true;
    answer.error = kSignInNotAvailable;
    if (done) done(answer);
  });
}

// The test forms ------------------------------------------------------------

std::vector<TestIdentity> ParseTestIdentities(const std::string& script) {
  std::vector<TestIdentity> identities;
  size_t start = 0;
  // An empty script passes once with an empty entry and yields no identities.
  while (start <= script.size()) {
    size_t end = script.find(';', start);
    if (end == std::string::npos) end = script.size();
    const std::string entry = script.substr(start, end - start);
    start = end + 1;
    // Stray separators do not use up a sign-in: "cancel;;error" gives two identities, not three.
    if (entry.empty()) continue;
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
      const size_t colon = entry.find(':', from);
      // Empty pieces are kept, so "cancel:" has two parts and is refused, while "facebook:42:" has
      // three and is accepted with an empty e-mail. parts[0] exists even when there is no colon.
      parts.push_back(entry.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
      if (colon == std::string::npos) break;
      from = colon + 1;
    }
    TestIdentity identity;
    using Kind = TestIdentity::Kind;
    const std::string& kind = parts[0];
    bool ok = true;
    if (kind == "cancel" && parts.size() == 1) {
      identity.kind = Kind::Cancel;
    } else if (kind == "error" && parts.size() == 1) {
      identity.kind = Kind::Error;
    } else if ((kind == "google" || kind == "expired" || kind == "forged") && parts.size() == 2 &&
               !parts[1].empty()) {
      identity.kind = kind == "google" ? Kind::Google : kind == "expired" ? Kind::Expired : Kind::Forged;
      identity.email = parts[1];
      // Subject and name are derived from the address, so the same entry gives the same user in
      // every run: "google:a@x" becomes subject "g-a@x" and name "a". Text without an @ is used
      // whole as the name.
      identity.subject = "g-" + parts[1];
      identity.name = parts[1].substr(0, parts[1].find('@'));
    } else if (kind == "facebook" && (parts.size() == 2 || parts.size() == 3) && !parts[1].empty()) {
      identity.kind = Kind::Facebook;
      identity.subject = parts[1];
      identity.email = parts.size() == 3 ? parts[2] : "";
      identity.name = "fb" + parts[1];
    } else {
      ok = false;
    }
    if (!ok) Logger::Log(LogType::Warning, "SignIn", "test sign-in: entry not understood, it fails: " + entry);
    // An entry that was not understood is still added, with the default kind Error, so the entries
    // after it keep their place in the order of sign-ins.
    identities.push_back(identity);
    if (end == script.size()) break;
  }
  return identities;
}

std::string MakeTestSignInToken(const std::string& key, const std::string& provider, const std::string& subject,
                                const std::string& email, int64_t expiryMs) {
  // Callers take the empty result to mean that no key was set.
  if (key.empty()) return {};
  // Field order and line breaks are part of what is signed, so a verifier must check exactly these
  // bytes. An expired Google identity for a@x signs "google", "g-a@x", "a@x" and "1", one per
  // line.
  const std::string payload = provider + "\n" + subject + "\n" + email + "\n" + std::to_string(expiryMs);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macSize = 0;
  // The signature covers the raw payload, not its hex form. SHA-256 fills 32 bytes of the buffer,
  // which become 64 hex digits.
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(payload.data()),
       payload.size(), mac, &macSize);
  return "gnt1." + Hex(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) + "." +
         Hex(mac, macSize);
}

TestIdentity TestIdentityScript::Next() {
  // An empty script makes each sign-in fail, since a default identity is of kind Error.
  if (identities_.empty()) return TestIdentity{};
  // The last entry repeats: with two identities, successive calls return index 0, 1, 1 and next_
  // stops at 2, so Used never exceeds the script's length.
  const size_t index = next_ < identities_.size() ? next_ : identities_.size() - 1;
  if (next_ < identities_.size()) ++next_;
  return identities_[index];
}

std::string TestIdentityScript::TokenFor(const TestIdentity& identity, const std::string& provider) const {
  constexpr int64_t kDayMs = 24LL * 3600 * 1000;
  using Kind = TestIdentity::Kind;
  // An expired token ran out long ago, whatever the server's clock says.
  const int64_t expiry = identity.kind == Kind::Expired ? 1 : NowMs() + kDayMs;
  // Only the key differs, so a forged token is well formed and unexpired and fails on its
  // signature alone.
  const std::string key = identity.kind == Kind::Forged ? key_ + "-forged" : key_;
  return MakeTestSignInToken(key, provider, identity.subject, identity.email, expiry);
}

void TestGoogleSignIn::SignIn(const GoogleSignInRequest&, Done done) {
  // Taken when SignIn is called, not when the answer is delivered, so script order follows the
  // order of calls.
  const TestIdentity identity = script_->Next();
  GoogleSignInAnswer answer;
  using Kind = TestIdentity::Kind;
  switch (identity.kind) {
    case Kind::Google:
    case Kind::Expired:
    case Kind::Forged:
      answer.idToken = script_->TokenFor(identity, "google");
      // The status is still Error here, so leaving the switch reports a failure that names the
      // missing setting.
      if (answer.idToken.empty()) {
        answer.error = "test sign-in: no key in " + std::string(kSignInTestKeySetting);
        break;
      }
      answer.status = GoogleSignInAnswer::Status::Success;
      answer.email = identity.email;
      break;
    case Kind::Cancel: answer.status = GoogleSignInAnswer::Status::Cancelled; break;
    // A Facebook entry that comes up for a Google sign-in fails, and has been consumed all the
    // same.
    case Kind::Facebook:
    case Kind::Error: answer.error = "test sign-in: scripted failure"; break;
  }
  MainThreadQueue::Post([done = std::move(done), answer] {
    if (done) done(answer);
  });
}

void TestFacebook::Init(InitDone done) {
  initialized_ = true;
  if (done) done();
}

void TestFacebook::LogInWithReadPermissions(const std::vector<std::string>&, LoginDone done) {
  const TestIdentity identity = script_->Next();
  FacebookLoginAnswer answer;
  using Kind = TestIdentity::Kind;
  // Cancellation is not an error: hasError stays false. Neither this branch nor the failing one
  // touches token_, so an earlier login survives.
  if (identity.kind == Kind::Cancel) {
    answer.cancelled = true;
  } else if (identity.kind == Kind::Facebook && !script_->Key().empty()) {
    // Token and user are stored before the answer is queued, so IsLoggedIn is already true when
    // `done` runs, and `done` can query at once.
    token_ = script_->TokenFor(identity, "facebook");
    user_ = identity;
    answer.rawResult = "{\"granted_permissions\":[\"public_profile\",\"email\"]}";
    answer.accessToken = token_;
  } else {
    answer.hasError = true;
    answer.error = "test sign-in: scripted failure";
  }
  MainThreadQueue::Post([done = std::move(done), answer] {
    if (done) done(answer);
  });
}

void TestFacebook::GraphGet(const std::string&, GraphDone done) {
  FacebookGraphAnswer answer;
  // LogOut clears the token but leaves user_ in place, so this check is what keeps the former
  // user's data out of the answer.
  if (!IsLoggedIn()) {
    answer.hasError = true;
    answer.error = "not logged in";
  } else {
    // The query text is ignored; the answer holds the id, the name and, if there is one, the
    // e-mail. "facebook:42" gives id "42" and name "fb42" with no email member.
    answer.json = "{\"id\":" + JsonQuoted(user_.subject) + ",\"name\":" + JsonQuoted(user_.name);
    if (!user_.email.empty()) answer.json += ",\"email\":" + JsonQuoted(user_.email);
    answer.json += "}";
  }
  MainThreadQueue::Post([done = std::move(done), answer] {
    if (done) done(answer);
  });
}

void InstallTestSignIn(const std::string& script, const std::string& key) {
  // Each service holds a share of the script, so it lives until both are replaced.
  auto shared = std::make_shared<TestIdentityScript>(ParseTestIdentities(script), key);
  // A missing key only warns; both forms are still installed, and cancel and error entries play as
  // usual.
  if (key.empty()) Logger::Log(LogType::Warning, "SignIn", std::string("test sign-in without a key: set ") +
                                                            kSignInTestKeySetting);
  InstalledGoogle() = std::make_unique<TestGoogleSignIn>(shared);
  InstalledFacebook() = std::make_unique<TestFacebook>(shared);
}

}  // namespace engine
