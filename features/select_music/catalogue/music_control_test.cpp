// The song catalogue: hidden songs, the alphabetical order after opening,
// the installed checks and the composers.

#include "features/select_music/catalogue/music_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/asset/asset_control.h"
#include "data/cdn/urls_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "data/locale_control.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"

namespace gn {
namespace {

// Opens a catalogue of five small songs in a temporary folder for each test. The tables are
// static, so whatever SetUp opens has to be closed again in TearDown.
class MusicControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    std::string locale =
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
    // Song 1 becomes ",1,,banana,,,,,": the empty marker column, the code, no koKR text, the enUS
    // name, then five empty languages, nine fields as in the heading.
    for (auto [code, name] : {std::pair{1, "banana"}, {2, "Apple"}, {3, "cherry"}, {4, "apple"}, {5, "Apricot"}})
      locale += "," + std::to_string(code) + ",," + name + ",,,,,\n";
    ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    // The names stand only in the enUS column, so the language must be chosen before
    // MusicControl::Open sorts by them.
    LocaleControl::SetLanguageCode(Language::enUS);
    // Song 3 is hidden; songs 1 and 2 name the same easy chart; charts
    // without "?" carry no version.
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":1,"localeName":1,"composer":"A,B","image":"http://cdn.test/i1.png","sound":"http://cdn.test/s1",)"
        R"("qsvEasy":"http://cdn.test/shared","qsvNormal":"http://cdn.test/n1","qsvHard":"http://cdn.test/h1"},)"
        R"({"code":2,"localeName":2,"composer":"A","qsvEasy":"http://cdn.test/shared"},)"
        R"({"code":3,"localeName":3,"isHidden":true,"composer":""},)"
        R"({"code":4,"localeName":4},{"code":5,"localeName":5}])",
        music));
    // Comes last, since opening reads both the song storage and the locale table.
    MusicControl::Open();
  }
  // The catalogue closes before the storage it was built from. The shared download paths are
  // cleared too, as they would otherwise carry this test's folder into the next one.
  void TearDown() override {
    MusicControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    Storage<int16_t, MusicData>::Close();
    LocaleControl::Close();
    engine::Folders::UseDefaultFolders();
  }
  // Dereferences the lookup unchecked, so it may be used only for codes in the table and while the
  // catalogue is open.
  static const MusicControl::Data& Song(int code) { return *MusicControl::GetData(static_cast<int16_t>(code)); }
  static std::vector<int> Display() {
    std::vector<int> codes;
    for (const MusicControl::Data* song : MusicControl::DisplayList()) codes.push_back(song->Code());
    return codes;
  }
  // Puts a one-byte file where the path points. The folders are made first because ofstream does
  // not create them. The path must not be null, so the song has to name that file.
  static void Install(const MusicControl::Data::PathPtr& path) {
    const std::string file = *path->UnsafeAccess_FilePath();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << "x";
  }

  // As a member it outlives TearDown, so the folder is still there while the tables close.
  engine::devtest::TempFolder folder_;
};

// "apple" (4) and "Apple" (2) fold alike and the small letter wins; "Apricot" (5) follows because
// 'p' is before 'r'; then "banana" (1) and the hidden "cherry" (3), whose position counted from 0
// is 4.
TEST_F(MusicControlTest, HiddenSongsAreFoundButNotShownAndStillGetAnAlphabeticalPlace) {
  // Right after opening every song is listed, the hidden one too, by name.
  EXPECT_EQ(Display(), (std::vector<int>{4, 2, 5, 1, 3}));
  EXPECT_EQ(Song(3).IndexAlphabet(), 4);
  EXPECT_EQ(Song(4).IndexAlphabet(), 0);
  EXPECT_EQ(MusicControl::MusicCount(), 4);
  // Refilling drops hidden song 3 and leaves the other four in table order.
  MusicControl::UpdateDisplayList();
  EXPECT_EQ(Display(), (std::vector<int>{1, 2, 4, 5}));
  // TearDown closes the catalogue once more, so Close must also work on one already closed.
  MusicControl::Close();
  EXPECT_TRUE(Display().empty());
  EXPECT_EQ(MusicControl::GetData(1), nullptr);
}

TEST_F(MusicControlTest, IsInstalledNeedsThePictureTheSongAndTheDifficultysChart) {
  const auto& song = Song(1);
  // 5 is no difficulty, so no chart is asked for; the answer is false because the picture and the
  // sound are still absent.
  EXPECT_FALSE(song.IsInstalled(5));
  Install(song.ImagePath());
  Install(song.SoundDownloadPath());
  EXPECT_TRUE(song.IsInstalled(5)) << "any other value needs only the picture and the song";
  EXPECT_FALSE(song.IsInstalled(0));
  // Only the hard chart is added, so 2 turns true while 1 stays false, which shows that each
  // difficulty looks at its own chart.
  Install(song.QsvDownloadPathHard());
  EXPECT_TRUE(song.IsInstalled(2));
  EXPECT_FALSE(song.IsInstalled(1));
  std::filesystem::remove(*song.SoundDownloadPath()->UnsafeAccess_FilePath());
  EXPECT_FALSE(song.IsInstalled(2)) << "the files are checked on every call";
  // Two songs naming one chart address share one local file.
  EXPECT_EQ(Song(2).QsvDownloadPathEasy()->UnsafeAccess_FilePath(), song.QsvDownloadPathEasy()->UnsafeAccess_FilePath());
}

// Song records that name what no table holds are each passed over with one
// warning naming the song, and the catalogue opens with everything else.
TEST(MusicControlBadInputTest, UnknownReferencesAreWarnedOnceAndTheCatalogueOpens) {
  // The fixture is not used, since this test also needs group, artist and address tables, all open
  // before the songs: the artist and address checks are skipped while their tables are closed.
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.File("data"));
  ASSERT_TRUE(LocaleControl::OpenFromTexts(
      "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n",
      "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
      "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
  TableType<int16_t, GroupData> groups("GroupData", [](const GroupData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":1,"groupType":1}])", groups));
  GroupControl::Open();
  TableType<int16_t, ArtistData> artists("ArtistData", [](const ArtistData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":11,"group":1}])", artists));
  ArtistControl::Open();
  auto url = std::make_shared<URLs>();
  url->code64 = 7001;
  url->url = "https://cdn.test/7001.png?3";
  Storage<int64_t, URLs>::Open({url}, [](const URLs& u) { return u.code64; }, "Asset");
  URLsControl::Open();
  // `row` is spliced in behind the code of song 2, between two plain songs that must give no
  // warning.
  struct Case {
    const char* row;  // the fields of song 2 beside its code
    const char* warned;  // the warning's words, or none
  };
  // In the first row every reference resolves, to group 1, song 1, artist 11 and address 7001, and
  // the colour has eight hex digits, so it must stay silent. Each later row breaks one reference.
  const Case cases[] = {
      {R"("groupData":1,"linkedMusic":1,"albumBgColor":"2A2F4FFF","artistCode":"[11]","image":"7001")", nullptr},
      {R"("groupData":9)", "unknown group 9"},
      {R"("linkedMusic":77)", "unknown linked song 77"},
      {R"("albumBgColor":"#2A2F4G")", "no hex text"},
      {R"("albumFontColor":"white")", "no hex text"},
      {R"("artistCode":"[11,99]")", "unknown artist 99"},
      {R"("image":"8001")", "unknown address code 8001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(std::string(R"([{"code":1},{"code":2,)") + c.row + R"(},{"code":3}])", music));
    // Created after the storage is opened and anew for each row, so it holds what this opening of
    // the catalogue logs.
    engine::devtest::LogRecorder log;
    MusicControl::Open();
    // The 3 also shows that Close resets the count; without that the second row would reach 6.
    EXPECT_EQ(MusicControl::MusicCount(), 3) << "every song is kept";
    if (!c.warned) {
      // The streamed text is evaluated only when the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(log.texts.empty()) << log.texts.front();
    } else {
      // An ASSERT, because the lines below index the first text.
      ASSERT_EQ(log.texts.size(), 1u);
      EXPECT_NE(log.texts[0].find("song 2"), std::string::npos) << log.texts[0];
      EXPECT_NE(log.texts[0].find(c.warned), std::string::npos) << log.texts[0];
    }
    MusicControl::Close();
    Storage<int16_t, MusicData>::Close();
  }
  URLsControl::Close();
  Storage<int64_t, URLs>::Close();
  ArtistControl::Close();
  Storage<int16_t, ArtistData>::Close();
  GroupControl::Close();
  Storage<int16_t, GroupData>::Close();
  LocaleControl::Close();
  engine::Folders::UseDefaultFolders();
}

TEST_F(MusicControlTest, ComposersAreSplitAtCommas) {
  EXPECT_EQ(Song(1).Composers(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(Song(1).IsCollaborationComposed());
  EXPECT_TRUE(Song(1).IsContainsComposer("B"));
  EXPECT_TRUE(Song(2).IsSoloComposed());
  // An empty composer text still gives one piece, the empty one, yet asking for an empty name
  // finds nothing.
  EXPECT_EQ(Song(3).Composers(), (std::vector<std::string>{""}));
  EXPECT_FALSE(Song(3).IsContainsComposer(""));
}

}  // namespace
}  // namespace gn
