/*
 * Feeds log texts to MaskSecretsInText() and compares the whole result, so text around a masked
 * value must come through unchanged. One test relies on names that mark a secret, the other on a
 * list of known values.
 */
#include "app/shell/secret_text_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gn {
namespace {

TEST(SecretTextMask, MasksTheValuesOfSecretNames) {
  struct Case {
    const char* text;
    const char* masked;
  };
  // In the second case the backslash skips the quote inside the value, so masking runs on to the
  // real closing quote. Unquoted values end at a stop character such as '&' or a blank.
  // CredentialStore counts as a record tag only at the very start, which is why the last case is
  // masked.
  const Case cases[] = {
      {R"({"accessToken":"abc123","id":5})", R"({"accessToken":"****","id":5})"},
      {R"(answer {"result":{"localPassword" : "p\"w"}})", R"(answer {"result":{"localPassword" : "****"}})"},
      {R"(params "{\"accessToken\":\"abc\",\"x\":1}")", R"(params "{\"accessToken\":\"****\",\"x\":1}")"},
      {"GET /login?AccessToken=abc123&user=7", "GET /login?AccessToken=****&user=7"},
      {"refresh failed, accessTokenNext: abc123 (retry)", "refresh failed, accessTokenNext: **** (retry)"},
      {"password='hunter2' rejected", "password='****' rejected"},
      {"the accessToken expired", "the accessToken expired"},  // no value follows
      {"tokens: 3, passes: 4", "tokens: 3, passes: 4"},
      {"login idToken=eyJh.b.c&x=1", "login idToken=****&x=1"},
      {R"({"authProviderAccessToken":"m-77","guestCredential":"g-1"})",
       R"({"authProviderAccessToken":"****","guestCredential":"****"})"},
      // A record's tag names its writer; the text after it is still read.
      {"CredentialStore: cannot make the folder /x", "CredentialStore: cannot make the folder /x"},
      {"CredentialStore: sent password: hunter2", "CredentialStore: sent password: ****"},
      {"Password: hunter2", "Password: ****"},
      {"AccessToken: abc123", "AccessToken: ****"},
      {"note CredentialStore: abc", "note CredentialStore: ****"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskSecretsInText(c.text), c.masked) << c.text;
}

TEST(SecretTextMask, MasksKnownSecretValuesWhereverTheyStand) {
  // "short" has five characters, below the minimum of eight, so it is not searched for.
  const std::vector<std::string_view> known = {"tk-0123456789abcdef", "short", ""};
  // No ':' or '=' follows "token", so the name rule does not apply here; both occurrences are
  // found by value alone.
  EXPECT_EQ(MaskSecretsInText("token tk-0123456789abcdef rejected; again tk-0123456789abcdef", known),
            "token **** rejected; again ****");
  EXPECT_EQ(MaskSecretsInText("a short word", known), "a short word");
}

}  // namespace
}  // namespace gn
