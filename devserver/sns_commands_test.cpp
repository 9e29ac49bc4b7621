// Social identities on the stand-in server: token checks, the account of a
// new identity, its login, binding and unbinding, spoken to with raw
// envelopes and tokens signed here the way the game's test sign-in signs them.
#include <gtest/gtest.h>
#include <openssl/hmac.h>
#include <rapidjson/document.h>

#include <chrono>
#include <string>

#include "devserver/command_table.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// Drives a DevServer in memory with sealed envelopes and checks how its Account commands treat
// social identities. Token signs a provider, subject, email and expiry as the server expects, Post
// seals and sends a command, and Code or IsSigned reduces the reply to what a test compares. The
// tests lean on server_ keeping its players and bindings between calls, so the order of calls
// within a test matters. Guests come straight from server_.State(), while accounts, logins and
// bindings go through commands.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
// Post gives the same value to SealBody and to HandleGame; with two different ones the server
// could not recover the envelope.
const std::string kIv = "QRSTUVWXYZABCDEF";
// Token signs with this by default and Config hands it to the server, so a token made without an
// explicit key verifies.
const std::string kSignInKey = "sign-in-test-key";  // test key only

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // The bytes are read as unsigned, since a negative char would index before kDigits. 0xAF gives
  // "af" and a line break gives "0a".
  for (const unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0x0F];
  }
  return hex;
}

// Milliseconds since the epoch plus 86,400,000, the unit in which the expiry line of a token is
// written.
int64_t InADay() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() +
         24LL * 3600 * 1000;
}

std::string Token(const std::string& provider, const std::string& subject, const std::string& email,
                  int64_t expiry = InADay(), const std::string& key = kSignInKey) {
  // The four lines are signed as they stand, so changing one of them, even the expiry alone,
  // changes the signature too.
  const std::string payload = provider + "\n" + subject + "\n" + email + "\n" + std::to_string(expiry);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // HMAC writes the real length into size, 32 bytes for SHA-256, so the buffer's unused tail stays
  // out of the signature and 64 hex digits follow the last dot.
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(payload.data()),
       payload.size(), mac, &size);
  return "gnt1." + Hex(payload) + "." + Hex(std::string(reinterpret_cast<char*>(mac), size));
}

class Sns : public ::testing::Test {
 protected:
  explicit Sns(std::string signInKey = kSignInKey) : server_(Config(std::move(signInKey))) {}
  // Static because it runs while server_ is still being built from its result.
  static DevServerConfig Config(std::string signInKey) {
    DevServerConfig config;
    config.passwordIterations = 1000;  // fast tests
    config.key = kKey;
    // With plain answers Post can parse the reply body directly; only the request has to be
    // sealed.
    config.encryptAnswers = false;
    config.signInKey = std::move(signInKey);
    return config;
  }
  rapidjson::Document Post(const std::string& method, const std::string& params) {
    // The params text is pasted in as raw JSON, so callers pass a complete array with its
    // brackets.
    const std::string envelope = R"({"class":"Account","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_.HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    return doc;
  }
  int Code(const std::string& method, const std::string& params) {
    rapidjson::Document d = Post(method, params);
    // The EXPECT in Post does not end the test, so a reply that is no object becomes 0 here
    // instead of being indexed.
    return d.IsObject() ? d["code"].GetInt() : 0;
  }
  // Adds the quotes but escapes nothing, so the text must hold no quote or backslash. Tokens are
  // hex digits and dots, which fit.
  static std::string Q(const std::string& text) { return "\"" + text + "\""; }
  // The two leading parameters of a signed-in command, the id as a bare number and the access
  // token as text.
  std::string Prefix(const PlayerRow& row) { return std::to_string(row.objectId) + "," + Q(row.accessToken); }
  bool IsSigned(int channel, const std::string& token) {
    rapidjson::Document d = Post("checkSNS", "[" + std::to_string(channel) + "," + Q(token) + "]");
    EXPECT_EQ(d["code"].GetInt(), kCodeOk);
    return d["result"]["isSigned"].GetBool();
  }
  // A guest of createAuthentication whose account createSNSAccount makes.
  int CreateFor(int channel, const std::string& token, const std::string& nickname, PlayerRow* made = nullptr) {
    // Each call makes another guest. The copy handed out is taken before the command runs, so it
    // shows the guest's ids and credentials but not the nickname set afterwards.
    const PlayerRow guest = server_.State().CreatePlayer();
    if (made) *made = guest;
    return Code("createSNSAccount", "[0," + Q(guest.userId) + "," + Q(guest.localPassword) + "," +
                                        std::to_string(channel) + "," + Q(token) + "," + Q(nickname) + ",1,2]");
  }
  // Builds the parameter list only; the caller sends it.
  std::string LoginSns(int channel, const std::string& token) {
    return "[" + std::to_string(channel) + "," + Q(token) + R"(,2,"1.0"])";
  }

  DevServer server_;
};

TEST_F(Sns, OnlyTokensThatVerifyAreAccepted) {
  const std::string google = Token("google", "g-mina", "mina@example.com");
  // Hex digits hold no dot, so the last dot is the one before the signature, even though the email
  // has a dot of its own.
  const std::string good = google.substr(0, google.rfind('.'));
  // Channel 0 tells a malformed token (-3102), a wrong signature (-3101) and an expired one
  // (-3103) apart, while channel 1 has -3105 for the first two and -3106 for expiry. Channel 2
  // refuses even a valid token.
  struct Case {
    int channel;
    std::string token;
    int code;
  } cases[] = {
      {0, "not a token", -3102},
      {0, "gnt1.zz.00", -3102},
      {0, "gnt1." + Hex("google\ng-mina\n") + ".00", -3102},              // no expiry line
      {0, good + ".00", -3101},                                              // signature cut
      {0, Token("google", "g-mina", "m@x", InADay(), "another-key"), -3101},
      {0, Token("facebook", "1001", ""), -3101},                             // another provider's token
      {0, Token("google", "g-mina", "m@x", 1), -3103},
      {1, "gnt1.", -3105},
      {1, Token("facebook", "1001", "", InADay(), "another-key"), -3105},
      {1, Token("facebook", "1001", "", 1), -3106},
      {2, google, -3100},
  };
  // The three commands must agree on the code, so each token goes through the check, the login and
  // the account creation.
  for (const auto& c : cases) {
    const std::string params = "[" + std::to_string(c.channel) + "," + Q(c.token) + "]";
    EXPECT_EQ(Code("checkSNS", params), c.code) << c.token;
    EXPECT_EQ(Code("loginSNS", LoginSns(c.channel, c.token)), c.code) << c.token;
    // The remainder keeps the sign of the code: -3102 % 100 is -2, which gives "Nick98".
    EXPECT_EQ(CreateFor(c.channel, c.token, "Nick" + std::to_string(c.code % 100 + 100)), c.code) << c.token;
  }
  EXPECT_EQ(Code("checkAppleID", R"(["apple-code"])"), -3107);
}

TEST_F(Sns, ANewIdentityGetsOneAccountAndLogsInWithIt) {
  const std::string token = Token("google", "g-mina", "mina@example.com");
  EXPECT_FALSE(IsSigned(0, token));
  // The token verifies but no account is bound, which has a code of its own apart from the token
  // errors.
  EXPECT_EQ(Code("loginSNS", LoginSns(0, token)), kCodeNotExistAuthInfo);

  PlayerRow made;
  ASSERT_EQ(CreateFor(0, token, "Mina", &made), kCodeOk);
  EXPECT_TRUE(IsSigned(0, token));
  // A fresh token of the same user names the same identity.
  const std::string renewed = Token("google", "g-mina", "mina@example.com", InADay() + 5);
  rapidjson::Document login = Post("loginSNS", LoginSns(0, renewed));
  ASSERT_EQ(login["code"].GetInt(), kCodeOk);
  EXPECT_EQ(login["result"]["authObjectID"].GetInt64(), made.objectId);
  EXPECT_STREQ(login["result"]["user"]["nickname"].GetString(), "Mina");
  EXPECT_STREQ(login["invoke"][0]["method"].GetString(), "refreshAccessToken");

  // The identity binds to that account only; the other guest stays unnamed.
  PlayerRow other;
  EXPECT_EQ(CreateFor(0, token, "Other", &other), -3104);
  // The refused creation must leave the second guest as it was, not half made.
  EXPECT_FALSE(server_.State().Find(other.objectId)->accountMade);
  // A bad nickname makes nothing and binds nothing.
  const std::string fresh = Token("facebook", "1001", "");
  EXPECT_EQ(CreateFor(1, fresh, "x"), kCodeBadNickname);
  EXPECT_FALSE(IsSigned(1, fresh));
}

TEST_F(Sns, ConnectAndDisconnectKeepOneBindingPerIdentity) {
  PlayerRow first, second;
  ASSERT_EQ(CreateFor(1, Token("facebook", "1001", ""), "First", &first), kCodeOk);
  const PlayerRow guest = server_.State().CreatePlayer();
  ASSERT_EQ(Code("createAccount", "[0," + Q(guest.userId) + "," + Q(guest.localPassword) + R"(,"Guest",1,2])"),
            kCodeOk);
  const std::string google = Token("google", "g-guest", "guest@example.com");
  const std::string connect = "[" + Prefix(guest) + ",0," + Q(google) + "]";
  EXPECT_EQ(Code("connectSNS", connect), kCodeOk);
  EXPECT_EQ(Code("connectSNS", connect), kCodeOk);  // the same binding again
  EXPECT_TRUE(IsSigned(0, google));
  // The Facebook identity of the first account, and a second Google identity
  // on this account, are refused.
  EXPECT_EQ(Code("connectSNS", "[" + Prefix(guest) + ",1," + Q(Token("facebook", "1001", "")) + "]"), -3104);
  EXPECT_EQ(Code("connectSNS", "[" + Prefix(guest) + ",0," + Q(Token("google", "g-two", "")) + "]"), -3104);
  // The expired token also names a second Google identity, yet -3103 is expected: the token is
  // judged before the bindings.
  EXPECT_EQ(Code("connectSNS", "[" + Prefix(guest) + ",0," + Q(Token("google", "g-two", "", 1)) + "]"), -3103);

  EXPECT_EQ(Code("disconnectSNSConfirm", "[" + Prefix(guest) + "]"), kCodeExcept);  // nothing begun
  rapidjson::Document begin = Post("disconnectSNSBegin", "[" + Prefix(guest) + "]");
  ASSERT_EQ(begin["code"].GetInt(), kCodeOk);
  EXPECT_STREQ(begin["result"]["userID"].GetString(), guest.userId.c_str());
  // The new credential is kept because the later check must show that it opens the account once
  // the identity is gone.
  const std::string credential = begin["result"]["localPassword"].GetString();
  EXPECT_NE(credential, guest.localPassword);
  EXPECT_EQ(Code("disconnectSNSConfirm", "[" + Prefix(guest) + "]"), kCodeOk);
  EXPECT_FALSE(IsSigned(0, google));
  EXPECT_TRUE(server_.State().CheckCredential(guest.objectId, credential));
  EXPECT_EQ(Code("disconnectSNSBegin", "[" + Prefix(guest) + "]"), kCodeExcept);  // no binding left
}

// The key has to pass through the base constructor, since server_ takes its configuration there.
class SnsWithoutKey : public Sns {
 protected:
  SnsWithoutKey() : Sns("") {}
};

TEST_F(SnsWithoutKey, NoTokenVerifies) {
  unsetenv("GLINTNOVA_SIGN_IN_TEST_KEY");
  // Apart from the server's key this token is well formed and unexpired, so the code is that of
  // the signature.
  EXPECT_EQ(Code("checkSNS", "[0," + Q(Token("google", "g-mina", "m@x")) + "]"), -3101);
}

}  // namespace
}  // namespace gn::devserver
