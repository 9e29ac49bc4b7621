/*
 * Checks scripted Google and Facebook sign-in: how a script's entries become identities, what a
 * test token carries, and what the installed services answer. Sign-in answers arrive through
 * callbacks that run in MainThreadQueue::Drain(), so a test starts a request, drains, and only
 * then reads what the callback stored. The installed services are shared by the whole process, so
 * each test that uses them ends by installing null for both.
 */
#include "engine/services/social_sign_in.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/services/main_thread_queue.h"

namespace engine {
namespace {

constexpr const char* kKey = "test-only-sign-in-key";

// The payload lines of a test token, or none when its shape is wrong.
std::optional<std::string> Payload(const std::string& token) {
  // The prefix is five characters long, so the search for the closing dot starts at index 5 and
  // the hex lies between the two. In "gnt1.6162.x" the second dot is at 9, the hex is "6162" and
  // the result is "ab".
  if (token.rfind("gnt1.", 0) != 0) return std::nullopt;
  const size_t dot = token.find('.', 5);
  if (dot == std::string::npos) return std::nullopt;
  const std::string hex = token.substr(5, dot - 5);
  std::string text;
  // Two hex digits make one character; the bound i + 1 leaves out a single digit at the end.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return text;
}

TEST(TestSignInScript, ParsesEachEntryKind) {
  using Kind = TestIdentity::Kind;
  // Google, expired and forged entries expect "g-" plus the address as the subject, while Facebook
  // entries expect their id unchanged.
  struct Case {
    const char* entry;
    Kind kind;
    const char* subject;
    const char* email;
  } cases[] = {
      {"google:mina@example.com", Kind::Google, "g-mina@example.com", "mina@example.com"},
      {"facebook:1001", Kind::Facebook, "1001", ""},
      {"facebook:1001:fb@example.com", Kind::Facebook, "1001", "fb@example.com"},
      {"expired:old@example.com", Kind::Expired, "g-old@example.com", "old@example.com"},
      {"forged:bad@example.com", Kind::Forged, "g-bad@example.com", "bad@example.com"},
      {"cancel", Kind::Cancel, "", ""},
      {"error", Kind::Error, "", ""},
      {"google:", Kind::Error, "", ""},      // no address: a failing sign-in
      {"twitter:someone", Kind::Error, "", ""},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseTestIdentities(c.entry);
    // Stops the test before parsed[0] is read from a list of the wrong size; the streamed entry
    // tells which row failed.
    ASSERT_EQ(parsed.size(), 1u) << c.entry;
    EXPECT_EQ(parsed[0].kind, c.kind) << c.entry;
    EXPECT_EQ(parsed[0].subject, c.subject) << c.entry;
    EXPECT_EQ(parsed[0].email, c.email) << c.entry;
  }
  // The semicolon at the end closes the second entry and must not add a third.
  EXPECT_EQ(ParseTestIdentities("cancel;google:a@b.c;").size(), 2u);
  EXPECT_TRUE(ParseTestIdentities("").empty());
}

TEST(TestSignInScript, TokensCarryTheIdentityAndDifferUnderAnotherKey) {
  const std::string token = MakeTestSignInToken(kKey, "google", "g-mina@example.com", "mina@example.com", 1234);
  // The payload is four lines with the expiry last and no newline after it; the service test below
  // relies on that order to cut the expiry off.
  EXPECT_EQ(Payload(token), std::string("google\ng-mina@example.com\nmina@example.com\n1234"));
  // The key and the expiry are each changed alone, so each must affect the token by itself.
  EXPECT_NE(token, MakeTestSignInToken("other", "google", "g-mina@example.com", "mina@example.com", 1234));
  EXPECT_NE(token, MakeTestSignInToken(kKey, "google", "g-mina@example.com", "mina@example.com", 1235));
  EXPECT_TRUE(MakeTestSignInToken("", "google", "s", "e", 1).empty());
}

TEST(TestSignInServices, AnswerTheScriptInOrderOnALaterFrame) {
  InstallTestSignIn("cancel;google:mina@example.com;forged:mina@example.com", kKey);
  auto& google = GoogleSignInService::Current();
  std::vector<GoogleSignInAnswer> answers;
  // Four sign-ins meet three entries, so the fourth shows what happens once the script has run
  // out.
  for (int i = 0; i < 4; ++i) google.SignIn({}, [&](const GoogleSignInAnswer& a) { answers.push_back(a); });
  EXPECT_TRUE(answers.empty());  // nothing before the frame's hand-over
  MainThreadQueue::Drain();
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0].status, GoogleSignInAnswer::Status::Cancelled);
  EXPECT_EQ(answers[1].status, GoogleSignInAnswer::Status::Success);
  EXPECT_EQ(answers[1].email, "mina@example.com");
  // The forged token names the same user under another signature; the last
  // entry stays for later sign-ins.
  const auto identity = [](const std::string& token) {
    // Cuts at the last newline, so "...\n1234" loses its expiry line. A malformed token becomes an
    // empty text, which is why one answer is compared with a literal before the answers are
    // compared with each other.
    const std::string payload = Payload(token).value_or("");
    return payload.substr(0, payload.rfind('\n'));  // without the expiry
  };
  EXPECT_EQ(identity(answers[1].idToken), "google\ng-mina@example.com\nmina@example.com");
  EXPECT_EQ(identity(answers[2].idToken), identity(answers[1].idToken));
  // Only the part from the last dot on is compared: whole tokens could also differ by their
  // expiry, which would prove nothing about the signature.
  EXPECT_NE(answers[1].idToken.substr(answers[1].idToken.rfind('.')),
            answers[2].idToken.substr(answers[2].idToken.rfind('.')));
  // The repeated entry is the forged one, and it still answers Success: the forgery shows in the
  // token, not in the status.
  EXPECT_EQ(answers[3].status, GoogleSignInAnswer::Status::Success);
  EXPECT_EQ(identity(answers[3].idToken), identity(answers[2].idToken));
  GoogleSignInService::Install(nullptr);
  FacebookService::Install(nullptr);
}

TEST(TestSignInServices, FacebookProfileHasTheEmailOnlyWhenScripted) {
  for (const bool withEmail : {false, true}) {
    InstallTestSignIn(withEmail ? "facebook:1001:fb@example.com" : "facebook:1001", kKey);
    auto& facebook = FacebookService::Current();
    FacebookLoginAnswer login;
    facebook.LogInWithReadPermissions({"public_profile", "email"}, [&](const FacebookLoginAnswer& a) { login = a; });
    MainThreadQueue::Drain();
    EXPECT_FALSE(login.hasError);
    EXPECT_FALSE(login.rawResult.empty());
    EXPECT_TRUE(facebook.IsLoggedIn());
    // The token kept by the service must be the one the login answer handed out.
    EXPECT_EQ(facebook.AccessToken(), login.accessToken);
    FacebookGraphAnswer graph;
    facebook.GraphGet("/me?fields=id,name,email", [&](const FacebookGraphAnswer& a) { graph = a; });
    MainThreadQueue::Drain();
    // The JSON is searched as text, not parsed, so a space after the colon would fail this check.
    EXPECT_NE(graph.json.find("\"id\":\"1001\""), std::string::npos);
    // Comparing two booleans checks both directions: the key must be there with an email and
    // absent without one.
    EXPECT_EQ(graph.json.find("\"email\"") != std::string::npos, withEmail) << graph.json;
    facebook.LogOut();
    EXPECT_FALSE(facebook.IsLoggedIn());
  }
  GoogleSignInService::Install(nullptr);
  FacebookService::Install(nullptr);
}

TEST(TestSignInServices, TheSettingChoosesTheTestForms) {
  // The services are cleared before the settings change, here and again below, so that the next
  // Current() has to choose by the settings then in force.
  GoogleSignInService::Install(nullptr);
  FacebookService::Install(nullptr);
  setenv(kSignInSetting, "test", 1);
  setenv(kSignInIdentitiesSetting, "google:mina@example.com", 1);
  setenv(kSignInTestKeySetting, kKey, 1);
  EXPECT_NE(dynamic_cast<TestGoogleSignIn*>(&GoogleSignInService::Current()), nullptr);
  EXPECT_NE(dynamic_cast<TestFacebook*>(&FacebookService::Current()), nullptr);
  GoogleSignInService::Install(nullptr);
  FacebookService::Install(nullptr);
  unsetenv(kSignInSetting);
  EXPECT_NE(dynamic_cast<DesktopGoogleSignIn*>(&GoogleSignInService::Current()), nullptr);
  // The desktop form fails on a later frame, saying why.
  GoogleSignInAnswer answer;
  // Starting from Success makes the callback visible: the value must stand until the drain, and
  // the Error after it can only have come from the callback.
  answer.status = GoogleSignInAnswer::Status::Success;
  GoogleSignInService::Current().SignIn({}, [&](const GoogleSignInAnswer& a) { answer = a; });
  EXPECT_EQ(answer.status, GoogleSignInAnswer::Status::Success);
  MainThreadQueue::Drain();
  EXPECT_EQ(answer.status, GoogleSignInAnswer::Status::Error);
  EXPECT_EQ(answer.error, kSignInNotAvailable);
  unsetenv(kSignInIdentitiesSetting);
  unsetenv(kSignInTestKeySetting);
  GoogleSignInService::Install(nullptr);
  FacebookService::Install(nullptr);
}

}  // namespace
}  // namespace engine
