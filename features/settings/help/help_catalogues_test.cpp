/*
 * Checks the two help catalogues against small tables written as JSON: topic pictures looked up
 * through HelpControl and popup pages looked up through PopupHelpControl. A test opens the record
 * tables first, then the control that reads them, and compares the paths, texts and logged lines
 * it gets back. Tables, controls, download list and help switch are process-wide, so the fixture
 * puts them back after each test. No test waits for a picture to load; they look at addresses,
 * file names and links.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/command/account_tables.h"
#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "data/asset/records/catalogue_records.h"
#include "data/extra_resource_control.h"
#include "data/storage/storage.h"
#include "engine/core/game_object.h"
#include "data/tuning_values.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/settings/help/help_control.h"
#include "features/settings/help/popup_help_control.h"

namespace gn {
namespace {

using STATE = HelpControl::STATE;

// Parses the JSON rows into the storage for K and V, with `key` giving the key of a row. A fatal
// gtest assertion needs a void function and leaves only this helper, so the calling test still
// runs on after a failure.
template <class K, class V>
void OpenTable(const std::string& json, K (*key)(const V&), const char* name) {
  TableType<K, V> type(name, key);
  ASSERT_TRUE(AssetControl::OpenStorage(json, type)) << name;
}
// Locale codes such as 25206001 do not fit the 16-bit key used for the other tables below.
int32_t LocaleKey(const LocaleData& v) { return v.code32; }
// A template over the record type, so a caller names the instance, as in &Code<PopupHelpData>, to
// get a function pointer.
int16_t Code(const auto& v) { return v.code; }

std::string FileOf(const std::shared_ptr<WWWFile::DownloadPath>& path) {
  return path ? path->UnsafeAccess_FilePath().value_or("") : "<none>";
}
std::string UrlOf(const std::shared_ptr<WWWFile::DownloadPath>& path) {
  return path ? path->UnsafeAccess_Url() : "<none>";
}
bool EndsWith(const std::string& text, const std::string& end) { return text.ends_with(end); }

class HelpCataloguesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    MediaDownload::ClearDownloadPaths();
    // Whether a path is linked depends on the addresses met before it, so links kept from an
    // earlier test would upset the expected file names.
    WWWFile::DownloadPath::ClearShared();
  }
  void TearDown() override {
    HelpControl::Close();
    PopupHelpControl::Close();
    ExtraResourceControl::Close();
    Storage<int32_t, LocaleData>::Close();
    Storage<int16_t, PopupHelpData>::Close();
    Storage<int16_t, ExtraResourceData>::Close();
    // HelpControl::Close does not withdraw the paths it registered for the bulk download, so the
    // list is cleared separately.
    MediaDownload::ClearDownloadPaths();
    Storage<int32_t, GameConfigData>::Close();
    TuningValues::Reset();
    // The switch survives Close, so a test that turned it off has to be undone here.
    HelpControl::SetIsEnableHelp(true);
    engine::Folders::UseDefaultFolders();
  }
  engine::devtest::TempFolder folder_;
};

// Rows of help addresses: the English and Chinese columns of consecutive codes.
std::string Row(int32_t code, const std::string& en, const std::string& es) {
  // The texts are pasted in without escaping, so they must hold no quote or backslash. "ko" is no
  // picture address, so a Korean list that has pictures shows that they came from the English
  // column.
  return R"({"code":)" + std::to_string(code) + R"(,"koKR":"ko","enUS":")" + en + R"(","esES":")" + es + R"("})";
}

// Music has rows 25206001 to 25206003 and none for 25206004, which ends its lists at three. The
// other rows give their topic one picture each.
TEST_F(HelpCataloguesTest, EachTopicTakesConsecutiveTextsAsItsPicturesPerLanguage) {
  OpenTable<int32_t, LocaleData>(
      "[" + Row(25206001, "http://cdn/m1.png?3", "http://cdn/t1.png?3") + "," +
          Row(25206002, "http://cdn/m2.png?3", "http://cdn/t2.png?3") + "," +
          Row(25206003, "http://cdn/m3.png?3", "http://cdn/t3.png?3") + "," +
          Row(25406001, "http://cdn/etc.png", "http://cdn/etc_t.png") + "," +
          Row(25600001, "http://cdn/nova.png", "http://cdn/nova_t.png") + "," +
          Row(26106001, "http://cdn/league.png", "http://cdn/league_t.png") + "]",
      &LocaleKey, "LocaleData");
  HelpControl::Open();

  const HelpControl::Data* music = HelpControl::FindImage(STATE::Music);
  ASSERT_NE(music, nullptr);
  // Fatal on a wrong size, because the loop below indexes all three lists up to 2.
  for (const auto* list : {&music->KoreanPathList, &music->EnglishPathList, &music->TaiwanPathList})
    ASSERT_EQ(list->size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Korean repeats the English addresses under its own file names.
    EXPECT_EQ(UrlOf(music->KoreanPathList[i]), UrlOf(music->EnglishPathList[i]));
    // The first Korean picture is expected in 252060010.i.bytes: the code 25206001 followed by the
    // language digit 0.
    const std::string code = std::to_string(25206001 + i);
    EXPECT_TRUE(EndsWith(FileOf(music->KoreanPathList[i]), "image/help/" + code + "0.i.bytes"))
        << FileOf(music->KoreanPathList[i]);
    // The English path is made as <code>1.i.bytes, and the loader links a
    // second path of the same address to the first one's file.
    EXPECT_TRUE(music->EnglishPathList[i]->UnsafeAccess_IsLinked());
    EXPECT_EQ(FileOf(music->EnglishPathList[i]), FileOf(music->KoreanPathList[i]));
    // The third column has addresses of its own (t1, not m1), so these paths keep their own file
    // names, ending in 2.
    EXPECT_TRUE(EndsWith(FileOf(music->TaiwanPathList[i]), "image/help/" + code + "2.i.bytes"));
  }
  EXPECT_EQ(UrlOf(music->TaiwanPathList[1]), "http://cdn/t2.png?3");
  // The version is what follows the question mark in the address.
  EXPECT_EQ(music->EnglishPathList[0]->UnsafeAccess_Version(), "3");

  // Tabs: League, Music, Card, CardBook, Etc, Probability.
  const std::vector<STATE> tabs = {STATE::League, STATE::Music, STATE::Card, STATE::CardBook, STATE::Etc,
                                   STATE::Probability};
  EXPECT_EQ(HelpControl::OrderList(), tabs);
  // Data::For gives esES its own list and any other language, Korean included, the English one.
  // The lists hold shared pointers, so equality means the very same path objects.
  EXPECT_EQ(HelpControl::FindImages(1, Language::koKR), music->EnglishPathList);
  EXPECT_EQ(HelpControl::FindImages(1, Language::esES), music->TaiwanPathList);
  ASSERT_EQ(HelpControl::FindImages(4, Language::enUS).size(), 1u);  // tab 4 is Etc
  EXPECT_EQ(UrlOf(HelpControl::FindImages(4, Language::enUS)[0]), "http://cdn/etc.png");
  // Six tabs have the indices 0 to 5, so 6 is the first one past the end.
  EXPECT_TRUE(HelpControl::FindImages(6, Language::enUS).empty());
  for (int32_t tab = 0; tab < 6; ++tab) EXPECT_EQ(HelpControl::FindButtonText(tab), "") << tab;

  // Full help: none for Etc and Probability; the nova topics keep theirs in help/.
  EXPECT_TRUE(HelpControl::FindFullImages(STATE::Etc, Language::enUS).empty());
  EXPECT_TRUE(HelpControl::FindFullImages(STATE::Probability, Language::enUS).empty());
  ASSERT_EQ(HelpControl::FindFullImages(STATE::NovaLeague, Language::esES).size(), 1u);
  EXPECT_TRUE(EndsWith(FileOf(HelpControl::FindFullImages(STATE::NovaLeague, Language::esES)[0]),
                       "image/help/256000012.i.bytes"));
  // The full help of League starts at 26106001, which has a row; its tab starts at 25106001, which
  // has none.
  ASSERT_EQ(HelpControl::FindFullImages(STATE::League, Language::esES).size(), 1u);
  EXPECT_TRUE(EndsWith(FileOf(HelpControl::FindFullImages(STATE::League, Language::esES)[0]),
                       "image/helpFull/261060012.i.bytes"));
  // Every picture goes to the bulk download: 3 x 3 music, 3 etc, 3 nova, 3 league.
  EXPECT_EQ(MediaDownload::DownloadPathCount(), 18u);

  // Close destroys the data `music` points to, so the pointer must not be used from here on.
  HelpControl::Close();
  EXPECT_TRUE(HelpControl::FindImages(1, Language::enUS).empty());
  EXPECT_TRUE(HelpControl::FindFullImages(STATE::League, Language::enUS).empty());
}

// The bad text sits in the middle code, so the test also shows that the list goes on behind it.
// The last column adds a relative path, which is refused, and the bare digits 42, which are
// accepted.
TEST_F(HelpCataloguesTest, AHelpTextThatIsNoAddressIsLeftOutWithOneWarning) {
  OpenTable<int32_t, LocaleData>("[" + Row(26206001, "http://cdn/a.png", "http://cdn/a.png") + "," +
                                     Row(26206002, "see the manual", "../../etc/passwd") + "," +
                                     Row(26206003, "http://cdn/c.png", "42") + "]",
                                 &LocaleKey, "LocaleData");
  // Recording has to start before Open, because the warnings are written while the lists are
  // built.
  engine::devtest::LogRecorder log;
  HelpControl::Open();
  const auto& english = HelpControl::FindFullImages(STATE::Music, Language::enUS);
  ASSERT_EQ(english.size(), 2u);
  // The third text is found at index 1: the list closes up over the one left out.
  EXPECT_EQ(UrlOf(english[1]), "http://cdn/c.png");
  // A URL-table code counts as an address.
  EXPECT_EQ(HelpControl::FindFullImages(STATE::Music, Language::esES).size(), 2u);
  // One line per text left out: the English, the Korean (same text) and the Chinese one.
  EXPECT_EQ(log.texts.size(), 3u);
}

TEST_F(HelpCataloguesTest, TheConfiguredHelpSwitchOutlivesTheCatalogue) {
  EXPECT_TRUE(HelpControl::IsEnableHelp());
  OpenTable<int32_t, LocaleData>("[]", &LocaleKey, "LocaleData");
  OpenTable<int32_t, GameConfigData>(R"([{"code":4001,"booleanValue":false}])",
                                     +[](const GameConfigData& v) { return v.code32; }, "GameConfigData");
  // Apply carries the false of row 4001 to the help switch.
  TuningValues::Apply();
  EXPECT_FALSE(HelpControl::IsEnableHelp());
  // Open itself begins with Close, so the switch has to survive two closings here.
  HelpControl::Open();
  HelpControl::Close();
  EXPECT_FALSE(HelpControl::IsEnableHelp());
}

TEST_F(HelpCataloguesTest, PopupHelpResolvesEachPictureOnceAndAnswersPastTheEndEmpty) {
  OpenTable<int16_t, ExtraResourceData>(R"([{"code":312,"url":"http://cdn/12.png?1"},{"code":313,"url":"http://cdn/13.png?1"}])",
                                        &Code<ExtraResourceData>, "ExtraResourceData");
  // Opened before the popup help, whose Open turns picture codes into the paths held here.
  ExtraResourceControl::Open();
  OpenTable<int32_t, LocaleData>(R"([{"code":500,"enUS":"Title"},{"code":501,"enUS":"One"},)"
                                 R"({"code":502,"enUS":"Two"},{"code":503,"enUS":"Three"}])",
                                 &LocaleKey, "LocaleData");
  // Code 1 mixes a known picture code, 0 and the unknown 99 over three pages. Code 2 has two
  // pictures for one description, and code 3 has neither pictures nor pages.
  OpenTable<int16_t, PopupHelpData>(
      R"([{"code":1,"titleLocale":500,"Image1":[312,0,99],"Image2":[0,313,0],"description":[501,502,503]},)"
      R"({"code":2,"titleLocale":500,"Image1":[312,312],"description":[501]},)"
      R"({"code":3,"titleLocale":500}])",
      &Code<PopupHelpData>, "PopupHelpData");
  engine::devtest::LogRecorder log;
  PopupHelpControl::Open();
  EXPECT_EQ(log.texts.size(), 1u);  // code 2 has a picture without a page

  const PopupHelpControl::Data* help = PopupHelpControl::Find(1);
  ASSERT_NE(help, nullptr);
  // The comparisons below are of shared pointers, so they ask for these same path objects and not
  // just for equal addresses.
  const auto path12 = ExtraResourceControl::FindPath(312), path13 = ExtraResourceControl::FindPath(313);
  ASSERT_TRUE(path12 && path13);
  // Code 0 and a code the extra resources lack (99) give empty entries.
  EXPECT_EQ(help->ImagePathLefts, (std::vector<PopupHelpControlData::Path>{path12, nullptr, nullptr}));
  EXPECT_EQ(help->ImagePathRights, (std::vector<PopupHelpControlData::Path>{nullptr, path13, nullptr}));
  // Left pictures come first, then the right ones, with empty entries kept. Page i therefore has
  // its left picture at i and its right one at 3 + i: 313, on the second page, stands at 4.
  EXPECT_EQ(PopupHelpControl::PreloadLoadPath(1),
            (std::vector<PopupHelpControlData::Path>{path12, nullptr, nullptr, nullptr, path13, nullptr}));
  EXPECT_TRUE(PopupHelpControl::PreloadLoadPath(77).empty());

  EXPECT_EQ(help->MaxCount(), 3);
  EXPECT_EQ(help->Title(), "Title");
  EXPECT_EQ(help->GetDescription(2), "Three");
  // The pages are 0 to 2; an index beyond either end gives an empty text or a null path.
  EXPECT_EQ(help->GetDescription(5), "");
  EXPECT_EQ(help->GetImagePathLeft(3), nullptr);
  EXPECT_EQ(help->GetImagePathRight(-1), nullptr);
  EXPECT_EQ(PopupHelpControl::Find(3)->MaxCount(), 0);
  EXPECT_EQ(PopupHelpControl::GetTitle(1), "Title");
  EXPECT_EQ(PopupHelpControl::GetDescription(1), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_TRUE(PopupHelpControl::GetDescription(9).empty());

  // The help button follows the catalogue, touched only when it differs.
  auto* button = engine::GameObject::Create("Help");
  PopupHelpControl::HelpButtonActive(1, button);
  EXPECT_TRUE(button->activeSelf());
  // Code 8 has no row, so the button is hidden.
  PopupHelpControl::HelpButtonActive(8, button);
  EXPECT_FALSE(button->activeSelf());
  PopupHelpControl::Close();
  EXPECT_FALSE(PopupHelpControl::FindCode(1));
  engine::Object::DestroyImmediate(button);
}

}  // namespace
}  // namespace gn
