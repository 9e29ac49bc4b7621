/*
 * Checks the mapping from locale names to languages, and that the unique identifier follows the
 * data folder. The second test switches between two temporary folders, so identifiers are both
 * created and read back from disk.
 */
#include "engine/device/device_info.h"

#include <gtest/gtest.h>

#include "engine/device/folders.h"
#include "engine/device/test_support.h"

namespace engine {
namespace {

TEST(DeviceInfoTest, LocaleNamesMapToLanguages) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // The rows cover both separators, country and script forms, a codeset with a modifier, the "C"
  // locale with and without a codeset, and unknown or empty names.
  const Case cases[] = {
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::Chinese},
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"ko_KR", SystemLanguage::Korean},
      {"en_US.UTF-8@euro", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"tlh", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceInfo::LanguageOfLocale(c.locale), c.language) << c.locale;
  }
}

TEST(DeviceInfoTest, TheUniqueIdentifierIsStablePerDataFolder) {
  devtest::TempFolder a;
  devtest::TempFolder b;
  Folders::SetFolders(a.Path());
  // A copy, not a reference: the cached string behind the call is overwritten when the folder
  // changes.
  const std::string first = DeviceInfo::UniqueIdentifier();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  Folders::SetFolders(b.Path());
  const std::string second = DeviceInfo::UniqueIdentifier();
  EXPECT_NE(first, second);
  Folders::SetFolders(a.Path());  // read back from the folder's file
  EXPECT_EQ(DeviceInfo::UniqueIdentifier(), first);

  devtest::WriteFile(a.File("device_id"), "not an id\n");  // a damaged file gets a new identifier
  // The path is the same as before, but the folders are set again so that the cached identifier is
  // dropped and the damaged file is really read.
  Folders::SetFolders(a.Path());
  const std::string replaced = DeviceInfo::UniqueIdentifier();
  EXPECT_EQ(replaced.size(), 32u);
  EXPECT_NE(replaced, first);
  // Must come before the temporary folders go out of scope, so that later tests do not start in a
  // finished test's folder.
  Folders::UseDefaultFolders();
}

}  // namespace
}  // namespace engine
