// The sample content's texts of the screens that show a notice built from
// locale codes: each code has a text in every language column, so no notice
// opens as an empty frame whatever the player's language.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "content/tool/content_builder.h"
#include "devserver/master_data.h"

namespace gn {
namespace {

TEST(SampleTextsTest, TheInventoryAndTicketLimitNoticesHaveEveryTextInEveryLanguage) {
  const devserver::MasterData source = devserver::MasterData::Load(content::DefaultSourceFolder());
  // Icon, title, message and OK of the inventory-full notice, and the
  // message of the selectable-ticket limit, which shares the others.
  for (int code : {100601001, 100602001, 100603001, 100604001, 21704023}) {
    const rapidjson::Value* row = source.Find("LocaleData", code);
    ASSERT_NE(row, nullptr) << code;
    for (const char* column : {"koKR", "enUS", "esES", "ptPT", "arAR", "trTR", "idID"}) {
      const auto it = row->FindMember(column);
      ASSERT_TRUE(it != row->MemberEnd() && it->value.IsString()) << code << " " << column;
      EXPECT_NE(std::string(it->value.GetString()), "") << code << " " << column;
    }
  }
}

}  // namespace
}  // namespace gn
