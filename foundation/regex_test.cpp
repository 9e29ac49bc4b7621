#include "foundation/regex.h"

#include <gtest/gtest.h>

namespace gn {
namespace {

TEST(RegexTest, LookBehindConditionalGroupsAndCase) {
  // A conditional group and a look-behind: a quoted local part or a plain one.
  // (A condition that is a bare expression, "(?(\")", is written "(?(?=\")" here.)
  const auto quoted = Regex::Compile(R"re(^(?(?=")(".+?(?<!\\)"@)|([a-z]+@))x$)re", {.ignoreCase = true});
  ASSERT_TRUE(quoted.has_value());
  EXPECT_TRUE(quoted->IsMatch("\"a b\"@x"));
  EXPECT_TRUE(quoted->IsMatch("ABC@x"));
  EXPECT_FALSE(quoted->IsMatch("\"a\\\"@x"));
  EXPECT_FALSE(quoted->IsMatch("a1@x"));
  // \d is Unicode: Arabic-Indic digits match.
  EXPECT_TRUE(Regex::Compile(R"(^\d+$)")->IsMatch("\xD9\xA1\xD9\xA2"));
  // A subject that is not UTF-8 does not match and does not crash.
  EXPECT_FALSE(Regex::Compile("a")->IsMatch("\xFF" "a"));
}

TEST(RegexTest, ReplaceHandsOverGroups) {
  const auto at = Regex::Compile("(@)(.+)$");
  ASSERT_TRUE(at.has_value());
  const auto upper = [](const std::vector<std::string_view>& g) {
    std::string s(g[2]);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::string(g[1]) + s;
  };
  EXPECT_EQ(at->Replace("me@host.kr", upper), "me@HOST.KR");
  EXPECT_EQ(at->Replace("no at sign", upper), "no at sign");
  EXPECT_EQ(Regex::Compile("x*")->Replace("a\xC3\xA9", [](const auto&) { return std::string("-"); }),
            "-a-\xC3\xA9-");
  std::string error;
  EXPECT_FALSE(Regex::Compile("(", {}, &error).has_value());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace gn
