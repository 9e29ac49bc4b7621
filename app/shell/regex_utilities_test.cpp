#include "app/shell/regex_utilities.h"

#include <gtest/gtest.h>

#include <string>

namespace gn {
namespace {

TEST(RegexUtilitiesIsValidEmail, TableOfAddresses) {
  struct Case {
    std::string email;
    bool valid;
  };
  const std::string label24(24, 'x');
  const Case cases[] = {
      // plain local parts
      {"david.jones@proseware.com", true},
      {"js#internal@proseware.com", true},
      {"John.Doe@Example.COM", true},
      {"j..s@proseware.com", false},  // consecutive dots
      {"j.@server1.proseware.com", false},
      {".js@proseware.com", false},
      {"js*@proseware.com", false},  // must end in a letter or digit
      // quoted local parts
      {R"("john doe"@example.com)", true},
      {R"("j\"s\""@proseware.com)", true},
      {R"("unterminated\"@example.com)", false},  // the closing quote is escaped
      // IPv4 literal
      {"j_9@[129.126.118.1]", true},
      {"j@[129.126.118]", false},
      // the last label has 2 to 24 characters
      {"a@b.c", false},
      {"a@b.co", true},
      {"a@b." + label24, true},
      {"a@b." + label24 + "x", false},
      {"js@proseware..com", false},
      // non-ASCII domains are checked in their Punycode form
      {"user@bücher.de", true},
      {"js@contoso.中国", true},
      // rejected by the IDNA rules, though the pattern alone would pass them
      {"user@xn--zz.com", false},  // invalid Punycode
      {"user@ab--cd.com", false},  // hyphens in the third and fourth places
      {"", false},
      {" \t ", false},
      {"no-at-sign.example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RegexUtilities::IsValidEmail(c.email), c.valid) << c.email;
  EXPECT_FALSE(RegexUtilities::IsValidEmail(std::nullopt));
}

}  // namespace
}  // namespace gn
