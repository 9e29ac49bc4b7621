// Texts of the sample content that must suit where they are used: the
// reward popups' title names no login, the premium box's paid buttons open
// one box, the all-clear go notices name their target, the no-arena notice
// has a line without a date; and the shorter mission event's closing tab
// has its head row and the event its tail picture.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "content/tool/content_builder.h"
#include "devserver/master_data.h"

namespace gn {
namespace {

std::string TextOf(const rapidjson::Value& row, const char* language) {
  auto it = row.FindMember(language);
  return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

class SampleRewardTextsTest : public ::testing::Test {
 protected:
  SampleRewardTextsTest() : master_(devserver::MasterData::Load(content::DefaultSourceFolder())) {}
  const rapidjson::Value* Locale(int64_t code) const { return master_.Find("LocaleData", code); }
  devserver::MasterData master_;
};

TEST_F(SampleRewardTextsTest, TextsSuitWhereTheyAreShown) {
  const struct {
    int64_t code;
    const char* what;
    std::string contains;                     // in every language (empty: nothing asked)
    std::initializer_list<const char*> lacks;  // in no language
  } rows[] = {
      {30122001, "the reward popups' title (missions, boxes, comebacks)", "", {"ログイン", "로그인", "登入"}},
      {21700318, "the premium box's paid buttons, each opening one box", "1", {"10"}},
      {199003402, "the daily all-clear's go notice names its target", "{0}", {}},
      {199003502, "the weekly all-clear of daily clears names its target", "{0}", {}},
      {199003702, "the weekly all-clear's go notice names its target", "{0}", {}},
      {19908204, "no arena runs, and none lies ahead: no date", "", {"{0}"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const rapidjson::Value* row = Locale(r.code);
    ASSERT_NE(row, nullptr) << r.code;
    for (const char* language : {"koKR", "enUS", "esES"}) {
      const std::string text = TextOf(*row, language);
      EXPECT_FALSE(text.empty()) << language;
      if (!r.contains.empty()) {
        EXPECT_NE(text.find(r.contains), std::string::npos) << language << ": " << text;
      }
      for (const char* word : r.lacks) EXPECT_EQ(text.find(word), std::string::npos) << language << ": " << text;
    }
  }
  // The no-arena notice: its first message names the next start, its second none.
  const rapidjson::Value* notice = master_.Find("LocalePopupData", 82);
  ASSERT_NE(notice, nullptr);
  ASSERT_EQ((*notice)["msgs"].Size(), 2u);
  EXPECT_EQ((*notice)["msgs"][1].GetInt64(), 19908204);
}

TEST_F(SampleRewardTextsTest, TheShorterMissionEventHasItsClosingTab) {
  const rapidjson::Value* event = master_.Find("EventManagementData", 4);
  ASSERT_NE(event, nullptr);
  ASSERT_EQ((*event)["eventCode"].GetInt(), 32);
  EXPECT_TRUE(event->HasMember("eventImageTail")) << "the closing tab's picture";
  // Its missions fall in group 1: the closing tab is group 2, with a head row
  // (a tab title) and no mission of its own.
  bool head = false;
  for (const rapidjson::Value* row : master_.Rows("EventMissionData")) {
    if ((*row)["eventCode"].GetInt() != 32 || (*row)["groupCode"].GetInt() != 2) continue;
    head = row->HasMember("tabTitleLocale") && !row->HasMember("conditionCode");
  }
  EXPECT_TRUE(head);
}

}  // namespace
}  // namespace gn
