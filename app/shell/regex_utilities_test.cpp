#include "app/shell/regex_utilities.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/shell/email_pattern.h"
#include "foundation/regex.h"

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

// The address pattern in its first, backtracking form: the same language,
// written with nested ambiguous repetitions. Short texts keep it quick.
constexpr std::string_view kBacktrackingPattern =
    R"RE(^(?(?=")(".+?(?<!\\)"@)|(([0-9a-z]((\.(?!\.))|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*)(?<=[0-9a-z])@))(?(?=\[)(\[(\d{1,3}\.){3}\d{1,3}\])|(([0-9a-z][-0-9a-z]*[0-9a-z]*\.)+[a-z0-9][\-a-z0-9]{0,22}[a-z0-9]))$)RE";

TEST(RegexUtilitiesIsValidEmail, TheLinearPatternAcceptsExactlyWhatTheBacktrackingOneDid) {
  const auto linear = Regex::Compile(kEmailPattern, Regex::Options{true});
  const auto backtracking = Regex::Compile(kBacktrackingPattern, Regex::Options{true});
  ASSERT_TRUE(linear && backtracking);
  // Texts built from the pieces the pattern cares about, the adversarial
  // ones among them (quotes and "@" repeated, escapes, dots, a final line feed).
  const std::string_view pieces[] = {"a", "Z", "9", "_", ".", "..", "-", "@", "\"", "\\", "[", "]", "1.2.",
                                     "x.", "ab", "\n", "!", "\xC3\xA9", "\"@", "co"};
  std::mt19937 random(7);
  int accepted = 0;
  for (int i = 0; i < 60000; ++i) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 9);
    for (int k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
    if (random() % 3 == 0) text = (random() % 2 ? "\"q" : "a.b") + text;
    if (random() % 3 == 0) text += random() % 2 ? "@ab.co" : "@[1.22.133.4]";
    const bool expected = backtracking->IsMatch(text);
    accepted += expected ? 1 : 0;
    ASSERT_EQ(linear->IsMatch(text), expected) << text;
  }
  EXPECT_GT(accepted, 600) << "the texts reach the accepting paths";
}

TEST(RegexUtilitiesIsValidEmail, LongTextsThatMadeTheOldPatternBacktrackAreAnsweredAtOnce) {
  std::string labels;
  for (int i = 0; i < 16; ++i) labels += "abcd.";
  // Each label could be split many ways by the old pattern before the last
  // label, one character too long, refused them all.
  EXPECT_FALSE(RegexUtilities::IsValidEmail("js@" + labels + std::string(25, 'a')));
  EXPECT_TRUE(RegexUtilities::IsValidEmail("js@" + labels + std::string(24, 'a')));
}

}  // namespace
}  // namespace gn
