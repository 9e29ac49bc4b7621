// Locale look-ups: table columns by language, the built-in fallback, the first
// of two built-in rows of one code, and codes written as text.

#include "data/locale_control.h"

#include <gtest/gtest.h>

#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/config_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/locale_popup_control.h"
#include "data/storage/storage.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"

namespace gn {
namespace {

// Three heading rows, then records whose empty first cell fills the skipped marker column. Code 20
// comes twice, so a test can tell which row was kept.
const char* const kLocale =
    "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n"
    "#,int,string,string,string,string,string,string,string\n"
    "#,notes,,,,,,,\n"
    ",10,ko10,en10,es10,,,,\n"
    ",20,ko20,en20,es20,,,,\n"
    ",20,second,second,second,,,,\n";
// Has no marker column, matching the skip of 0 for the language text.
const char* const kLanguage = "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n";
// Row 33 fills floatValue alone, so the empty number and boolean cells must convert as well.
const char* const kConfig = "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n,33,,,3,\n";

class LocaleTest : public ::testing::Test {
 protected:
  // Each test starts with no stored preference, so the build language applies until a test chooses
  // another, and with the three small tables freshly opened.
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    engine::Preferences::DeleteAll();
    ASSERT_TRUE(LocaleControl::OpenFromTexts(kLocale, kLanguage, kConfig));
  }
  // Close only clears the opened flag; the tables and built-in rows stay until the next SetUp
  // opens them again.
  void TearDown() override {
    LocaleControl::Close();
    engine::Folders::UseDefaultFolders();
  }
  // Destroyed after TearDown, so the folder still exists while the default folders are put back.
  engine::devtest::TempFolder folder_;
};

TEST_F(LocaleTest, BuiltInTablesOpenAndTheFirstRowOfACodeWins) {
  EXPECT_TRUE(LocaleControl::IsOpened());
  // Three records but two codes: the second row of 20 adds nothing.
  EXPECT_EQ((Storage<int32_t, LocaleData>::Count()), 2);
  EXPECT_EQ((Storage<int16_t, LanguageData>::Find(1)->value), "ja");
  // esES is language 2, whose row in the language text holds "tw".
  LocaleControl::SetLanguageCode(Language::esES);
  ASSERT_NE(LocaleControl::LanguageData(), nullptr);
  EXPECT_EQ(LocaleControl::LanguageData()->value, "tw");
  // No row has code 7. The preference still takes it, and the row look-up is what comes back
  // empty.
  LocaleControl::SetLanguageCode(int16_t{7});
  EXPECT_EQ(LocaleControl::LanguageData(), nullptr);
  EXPECT_EQ((Storage<int32_t, GameConfigData>::Find(33)->floatValue), 3.0f);
  EXPECT_EQ(LocaleControl::GetString_BuiltIn(20, Language::enUS), "en20");
  EXPECT_EQ(LocaleControl::GetStringWantlang(20, Language::enUS), "en20");
}

// Replaces the locale table while the built-in map stays as SetUp left it, so each case shows
// which of the two sources answers.
TEST_F(LocaleTest, LanguageColumnsAndFallbacks) {
  // The downloaded table: code 10 with an empty enUS text, code 20 missing.
  TableType<int32_t, LocaleData> type("LocaleData", [](const LocaleData& v) { return v.code32; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":10,"koKR":"k","enUS":"","esES":"tw10"}])", type));
  struct Case {
    int32_t code;
    Language language;
    // The table text is what GetStringWantlang must give, which for code 20 comes from the
    // built-in rows; builtIn is what GetString_BuiltIn must give for the same code and language.
    std::string table, builtIn;
  };
  const Case cases[] = {
      {10, Language::enUS, "", "en10"},    // the table's empty text wins over the built-in one
      {10, Language::esES, "tw10", "es10"},
      {10, Language::koKR, "", ""},        // language 0: the enUS column, but no built-in text
      {20, Language::enUS, "en20", "en20"},  // not in the table: the built-in text
      {20, Language::koKR, "", ""},
      {20, Language::esES, "es20", "es20"},
      {99, Language::enUS, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleControl::GetStringWantlang(c.code, c.language), c.table) << c.code << "/" << int(c.language);
    EXPECT_EQ(LocaleControl::GetString_BuiltIn(c.code, c.language), c.builtIn) << c.code << "/" << int(c.language);
  }
  // With esES chosen, code 10 is answered by the table, while "20" parses, misses the table and
  // falls back to the built-in row.
  LocaleControl::SetLanguageCode(Language::esES);
  EXPECT_EQ(LocaleControl::GetString(10), "tw10");
  EXPECT_EQ(LocaleControl::TryParseString("20"), "es20");
  // An empty text, a trailing letter, a leading space, no digits at all and a number beyond
  // int32_t: each is refused before any look-up.
  for (const char* bad : {"", "2x", " 20", "abc", "99999999999"}) EXPECT_EQ(LocaleControl::TryParseString(bad), "") << bad;

  // The device's language, whatever the chosen one: traditional Chinese reads
  // language 2, every other language 1.
  LocaleControl::SetLanguageCode(Language::koKR);
  engine::DeviceInfo::SetLanguage(engine::SystemLanguage::ChineseTraditional);
  // The chosen koKR would give an empty text for code 20, so "es20" can only come from the
  // device's language.
  EXPECT_EQ(LocaleControl::GetString_DeviceLanguage(20), "es20");
  // Simplified Chinese is tried because only the traditional variant maps to language 2.
  for (auto device : {engine::SystemLanguage::Korean, engine::SystemLanguage::ChineseSimplified}) {
    engine::DeviceInfo::SetLanguage(device);
    EXPECT_EQ(LocaleControl::GetString_DeviceLanguage(20), "en20") << int(device);
  }
  // The override is static and would otherwise reach later tests.
  engine::DeviceInfo::UseEnvironmentLanguage();
}

// The package's own built-in files, as the game opens them at start-up.
TEST_F(LocaleTest, OpenReadsThePackagesBuiltInTables) {
  // Opens over the small tables from SetUp, so the values below come from the package's files.
  LocaleControl::Open();
  EXPECT_TRUE(LocaleControl::IsOpened());
  EXPECT_GT((Storage<int32_t, LocaleData>::Count()), 0);
  // The same code is read both ways: from the opened table here, and from the kept built-in rows
  // on the next line.
  EXPECT_EQ(LocaleControl::GetStringWantlang(9001, Language::esES), "閃耀家族");
  EXPECT_EQ(LocaleControl::GetString_BuiltIn(9001, Language::enUS), "グリントファミリー");
  EXPECT_EQ((Storage<int16_t, LanguageData>::Find(2)->value), "tw");
  EXPECT_FLOAT_EQ(ConfigControl::GetSafe(0.0f, GameConfig::TIMER_RESTART), 1200.0f);
  EXPECT_EQ(ConfigControl::GetSafe(false, GameConfig::TOAST_TOUCHABLE), true);
}

// The failure popups that the boot and the master-data download can show
// come before any downloaded text: every text of theirs is built in, in each
// of the sample's languages.
TEST_F(LocaleTest, TheBootsFailurePopupsHaveBuiltInTextsInEveryLanguage) {
  LocaleControl::Open();
  for (const char* operation :
       {"OpenNetworkNotConnectedPopup", "OpenNetworkNotConnected_OneBtn_Popup", "OpenNetworkNotConnectedIrreduciblePopup",
        "OpenDownloadFailedPopup", "OpenNetworkFailedPopup", "OpenNetworkIrreducibleFailedPopup", "OpenHttpErrorPopup",
        "OpenHttpIrreducibleErrorPopup", "OpenClientUpdatedPopup", "OpenServerMainternancePopup",
        "OpenClientStorageErrorPopup"}) {
    const SystemPopupRow* row = ViewControl::FindSystemPopup(operation);
    ASSERT_NE(row, nullptr) << operation;
    for (int32_t code : {row->icon, row->title, row->message, row->ok, row->cancel}) {
      // A code of 0 names no text and is skipped; every other code must have a row.
      if (code == 0) continue;
      // Reads the row itself, because GetStringWantlang never returns the koKR column and could
      // not show that it is filled.
      auto text = Storage<int32_t, LocaleData>::Find(code);
      ASSERT_NE(text, nullptr) << operation << " " << code;
      EXPECT_FALSE(text->koKR.empty() || text->enUS.empty() || text->esES.empty()) << operation << " " << code;
    }
  }
}

TEST_F(LocaleTest, AStoredLanguageOfMinusOneBecomesTheBuildLanguage) {
  LocaleControl::SetLanguageCode(int16_t{-1});
  // The replacement happens while opening, so the tables are opened again after -1 is stored.
  ASSERT_TRUE(LocaleControl::OpenFromTexts(kLocale, kLanguage, kConfig));
  EXPECT_NE(LocaleControl::LanguageCode(), -1);
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// The popup row holds text codes, which resolve through the locale rows from SetUp: title 20
// becomes "en20".
TEST_F(LocaleTest, PopupTextsByPart) {
  TableType<int32_t, LocalePopupData> type("LocalePopupData", [](const LocalePopupData& v) { return v.code32; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":53,"icon":10,"title":20,"msgs":[20,10],"btns":[10]}])", type));
  LocaleControl::SetLanguageCode(Language::enUS);
  // The popup table has its row by now, but Find answers from the map that Open builds, so it
  // gives none until then.
  EXPECT_EQ(LocalePopupControl::Find(53), nullptr);  // closed
  LocalePopupControl::Open();
  ASSERT_NE(LocalePopupControl::Find(53), nullptr);
  EXPECT_EQ(LocalePopupControl::Find(54), nullptr);
  struct Case {
    LocaleType type;
    int32_t index;
    std::string text;
  };
  // With msgs [20,10], message 1 is code 10 and reads "en10". Index -1 and button 1, one past the
  // only button, give empty texts.
  const Case cases[] = {{LocaleType::Icon, 0, "en10"},    {LocaleType::Title, 0, "en20"},
                        {LocaleType::Message, 1, "en10"}, {LocaleType::Message, -1, ""},
                        {LocaleType::Button, 0, "en10"},  {LocaleType::Button, 1, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(LocaleControl::GetString(53, c.type, c.index), c.text) << int(c.type) << "/" << c.index;
  EXPECT_EQ(LocalePopupControl::GetString(54, LocaleType::Title), "");
  LocalePopupControl::Close();
  // The same code and part gave "en20" while the control was open.
  EXPECT_EQ(LocaleControl::GetString(53, LocaleType::Title, 0), "");
}

}  // namespace
}  // namespace gn
