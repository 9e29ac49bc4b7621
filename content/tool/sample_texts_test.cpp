// Sample texts that several screens share: each reads right on every screen
// that shows it, in each filled language column.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/tool/content_builder.h"

namespace gn {
namespace {

// The text of a code in the sample's locale table, by language column.
class SampleTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(content::DefaultSourceFolder() + "/LocaleData.json");
    std::stringstream text;
    text << in.rdbuf();
    doc_.Parse(text.str().c_str());
  }
  static std::string Text(int code, const char* language) {
    if (!doc_.IsArray()) return {};
    for (const auto& row : doc_.GetArray()) {
      if (!row.IsObject() || !row.HasMember("code") || row["code"].GetInt() != code) continue;
      const auto it = row.FindMember(language);
      return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
    }
    return {};
  }
  static rapidjson::Document doc_;
};

rapidjson::Document SampleTexts::doc_;

// Text 15 is the message of every reward popup of a mail take, the nova
// league's reward, a watched ad, the tutorial and a link's reward: it names
// no single one of them. Text 60202001 titles the profile purchase and the
// reward popup of every store purchase: it names no single kind of goods.
TEST_F(SampleTexts, SharedRewardAndPurchaseTitlesFitEveryScreenTheyServe) {
  struct Row {
    int code;
    const char* language;
    std::vector<std::string> unfit;  // words of one flow only
  };
  const Row rows[] = {
      {15, "koKR", {"로그인"}},       {15, "enUS", {"ログイン"}},       {15, "esES", {"登入"}},
      {60202001, "koKR", {"프로필"}}, {60202001, "enUS", {"プロフィール"}}, {60202001, "esES", {"個人檔案"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.code) + " " + row.language);
    const std::string text = Text(row.code, row.language);
    EXPECT_FALSE(text.empty());
    for (const std::string& word : row.unfit) EXPECT_EQ(text.find(word), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace gn
