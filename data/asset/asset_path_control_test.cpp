/*
 * Checks how media names become local paths and download paths, against a fixture that holds a
 * one-row url table. Each test reads the shared folder builders or passes one to a path maker,
 * then inspects the file, version, url and type of the resulting path. The builders, the table
 * storages, the chosen language and the registry of shared paths are static state that outlives a
 * test. Whatever SetUp or a test opens must therefore be closed again before the next test runs.
 */
#include "data/asset/asset_path_control.h"

#include <gtest/gtest.h>

#include "data/asset/asset_table_map.h"
#include "data/cdn/cdn_test_support.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "engine/video/video_player.h"

namespace gn {
namespace {

using W = WWWFile;
using P = AssetPathControl;
using Table = Storage<int64_t, URLs>;

class AssetPathControlTest : public cdntest::CdnTest {
 protected:
  void SetUp() override {
    CdnTest::SetUp();
    auto row = std::make_shared<URLs>();
    row->code64 = 7001;
    // The query of the url equals the version field, so a path made from code 7001 should carry
    // "v=3" as its version.
    row->url = "https://cdn.test/card/7001.png?v=3";
    row->version = "v=3";
    row->size = 10;
    row->isExist = true;
    Table::Open({row}, [](const URLs& u) { return u.code64; }, "Asset");
    URLsControl::Open();
  }
  // Closes in the reverse order of SetUp. Shared paths are found by url, so an entry left behind
  // could link a later test's path to a file named here.
  void TearDown() override {
    URLsControl::Close();
    Table::Close();
    W::DownloadPath::ClearShared();
    LocaleControl::SetLanguageCode(Language::enUS);
    CdnTest::TearDown();
  }
};

TEST_F(AssetPathControlTest, FoldersStartFromTheDocumentRoot) {
  const std::string root = Local("");
  EXPECT_EQ(P::PATH_FOLDER_DOCUMENT().ToString(), root);
  EXPECT_EQ(P::PATH_FOLDER_DATA().ToString(), root + "data/");
  EXPECT_EQ(P::PATH_FOLDER_VIDEO().ToString(), root + "video/");
  struct Row {
    // A reference, because the capacity check must see the real builder: a copied string need not
    // keep the reserved room.
    FolderBuilder& folder;
    std::string rest;
  };
  const Row rows[] = {
      {P::PATH_FOLDER_IMAGE_CARD(), "image/card/"},
      {P::PATH_FOLDER_IMAGE_THEME_TYPE_BG_ANIM(), "image/themeType/bgAnim/"},
      {P::PATH_FOLDER_IMAGE_EVENT_MISSION_DETAIL(), "image/eventMission/detail"},
      {P::PATH_FOLDER_IMAGE_STORE_HEADPHONE(), "image/store/heaphone/"},
      {P::PATH_FOLDER_IMAGE_STORE_RECOMMNEND(), "image/store/recommend/"},
      {P::PATH_FOLDER_IMAGE_SELECT_CARD(), "image/selectcard/"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.folder.ToString(), root + row.rest);
    EXPECT_GE(row.folder.Capacity(), P::STRING_BUILDER_CAPACITY);
  }
  EXPECT_EQ(P::VIDEO_PATHS(1), root + "video/main.webm");
  EXPECT_EQ(P::VIDEO_PATHS(10), root + "video/arena_league_lobby.webm");
  // Code 7 lies below VIDEO_PATHS_COUNT but has no video, while 99 lies beyond it; both give an
  // empty string.
  EXPECT_EQ(P::VIDEO_PATHS(7), "");
  EXPECT_EQ(P::VIDEO_PATHS(99), "");
  EXPECT_EQ(P::PATH_FOLDER_AUTO_SYNC(), root + "image/sync/auto_sync.i.bytes");
}

TEST_F(AssetPathControlTest, TableFilesAreTheTableMapsLocalCopies) {
  // The macro lists the fields in table order, so the loop below can compare them with the map by
  // index. A table added to only one of the two lists fails the size check first.
  const std::vector<std::string> fields = {
#define GN_FIELD(kind, file) P::PATH_FILE_ASSET_##kind(),
      GN_ASSET_TABLE_FILES(GN_FIELD)
#undef GN_FIELD
  };
  const std::vector<AssetTableEntry> map = AssetTableMap::Build(Channel::ANDROID);
  ASSERT_EQ(fields.size(), map.size());
  for (size_t i = 0; i < map.size(); ++i) EXPECT_EQ(fields[i], Local("data/" + map[i].fileName)) << i;
  EXPECT_EQ(P::PATH_FILE_ASSET_URLS(), Local("data/url.bin"));
  EXPECT_EQ(P::PATH_FILE_ASSET_GLINTNOVA_LEAGUE_REWARD(), Local("data/nlr.bin"));

  const auto files = P::STREAMING_ASSET_RESOURCE();
  // Stops the test on a wrong count, since the indexes below reach up to 43.
  ASSERT_EQ(files.size(), 44u);
  EXPECT_STREQ(files[0], "bgm/bgm_cardlist.a.bytes");
  EXPECT_STREQ(files[4], "soundfx/bluetooth_sync.a.bytes");
  EXPECT_STREQ(files[40], "soundfx/weekly_league_top.a.bytes");
  EXPECT_STREQ(files[43], "gn/image/emblem/loading.csv");
}

TEST_F(AssetPathControlTest, ImagePathTakesFolderNameSuffixAndQueryVersion) {
  FolderBuilder& card = P::PATH_FOLDER_IMAGE_CARD();
  // A copy, as ToString returns a reference to the text that the path maker changes.
  const std::string folder = card.ToString();
  const char* data = card.ToString().data();
  // The local name is "n" + "x" + ".i.bytes"; the "n.png" in the url plays no part in it, and the
  // query "q" becomes the version.
  const W::DownloadPath path = P::ToImagePath("https://cdn.test/c/n.png?q", card, "n", "x");
  EXPECT_EQ(path.UnsafeAccess_FilePath(), Local("image/card/nx.i.bytes"));
  EXPECT_EQ(path.UnsafeAccess_Version(), "q");
  EXPECT_EQ(path.UnsafeAccess_Type(), W::TYPE::Texture);
  EXPECT_TRUE(path.UnsafeAccess_Shared());
  // The builder holds the folder again and kept its buffer.
  EXPECT_EQ(card.ToString(), folder);
  // An unchanged address shows that appending and cutting back did not reallocate the buffer.
  EXPECT_EQ(card.ToString().data(), data);

  // The code 7001 is replaced by its row's url, which also supplies the version. No separator is
  // added before a suffix, so "_easy" brings its own underscore.
  const W::DownloadPath qsv = P::ToQsvPath("7001", P::PATH_FOLDER_DATA(), "m1", "_easy");
  EXPECT_EQ(qsv.UnsafeAccess_FilePath(), Local("data/m1_easy.qsv"));
  EXPECT_EQ(qsv.UnsafeAccess_Url(), "https://cdn.test/card/7001.png?v=3");
  EXPECT_EQ(qsv.UnsafeAccess_Version(), "v=3");
  EXPECT_EQ(qsv.UnsafeAccess_Type(), W::TYPE::Bytes);
}

TEST_F(AssetPathControlTest, LanguageReplacesTheMarkAfterTheVersionIsTaken) {
  auto row = [](int16_t code, const char* value) {
    auto r = std::make_shared<LanguageData>();
    r->code = code;
    r->value = value;
    return r;
  };
  // The mark stands in both the path and the query, to tell apart what is replaced in the url from
  // what is kept in the version.
  const std::string url = "https://cdn.test/XXXXXX/a.png?XXXXXX";
  LocaleControl::SetLanguageCode(Language::enUS);
  const W::DownloadPath untouched = P::ToImagePath(url, P::PATH_FOLDER_IMAGE_NEWS(), "a");
  EXPECT_EQ(untouched.UnsafeAccess_Url(), url);  // no language table yet

  Storage<int16_t, LanguageData>::Open({row(0, "ko"), row(1, "ja")}, [](const LanguageData& l) { return l.code; },
                                       "Asset");
  const W::DownloadPath path = P::ToImagePath(url, P::PATH_FOLDER_IMAGE_NEWS(), "b");
  EXPECT_EQ(path.UnsafeAccess_Url(), "https://cdn.test/ja/a.png?ja");
  // The version is taken from the query before the language goes in, so it keeps the mark although
  // the url now ends in "?ja".
  EXPECT_EQ(path.UnsafeAccess_Version(), "XXXXXX");
  // TearDown does not close this table, and the first half of this test relies on it being closed.
  Storage<int16_t, LanguageData>::Close();
}

TEST_F(AssetPathControlTest, UnknownCodeOrEmptyUrlGivesThePlaceholder) {
  for (const std::optional<std::string>& url : {std::optional<std::string>("9999"), std::optional<std::string>(""),
                                                std::optional<std::string>()}) {
    const W::DownloadPath path = P::ToImagePath(url, P::PATH_FOLDER_IMAGE_CARD(), "a");
    const std::string& got = path.UnsafeAccess_Url();
    EXPECT_EQ(got, std::string(P::PLACEHOLDER_URL_BASE) + ".i.bytes");
    EXPECT_TRUE(got.ends_with("/data.i.bytes"));
  }
}

TEST_F(AssetPathControlTest, NoOrUnsafeNameGivesANetworkOnlyPath) {
  struct Row {
    std::string name;
    std::string suffix;
  };
  // Names and suffixes are both checked. "a..b" has only permitted characters and is still refused
  // for its double dot. The explicit length 3 keeps the zero byte in the string; a plain literal
  // would stop there and leave the acceptable name "a".
  const Row rows[] = {{"", ""},        {"..", ""},     {"a/b", ""},          {"a\\b", ""}, {"ok", "/../x"},
                      {"a..b", ""},    {"ok", ".."},   {std::string("a\0b", 3), ""}, {"a b", ""}};
  for (const Row& row : rows) {
    const W::DownloadPath path = P::ToImagePath("https://cdn.test/a.png?3", P::PATH_FOLDER_IMAGE_CARD(), row.name,
                                                row.suffix);
    EXPECT_FALSE(path.UnsafeAccess_FilePath().has_value()) << row.name << row.suffix;
    // The url has the query "3", yet without a local file the path carries no version.
    EXPECT_FALSE(path.UnsafeAccess_Version().has_value());
    ASSERT_EQ(path.UnsafeAccess_Locations().size(), 1u);
    EXPECT_TRUE(path.UnsafeAccess_Locations()[0].noSave);
  }
  // Refused names must leave the shared builder holding just its folder.
  EXPECT_EQ(P::PATH_FOLDER_IMAGE_CARD().ToString(), Local("image/card/"));
}

TEST_F(AssetPathControlTest, TwoRecordsOfOneUrlShareOneFile) {
  const W::DownloadPath first = P::ToImagePath("https://cdn.test/s.png?1", P::PATH_FOLDER_IMAGE_CARD(), "one");
  // The url decides: the second record asks for another folder and name but is linked to the file
  // of the first, "image/card/one.i.bytes".
  const W::DownloadPath second = P::ToImagePath("https://cdn.test/s.png?1", P::PATH_FOLDER_IMAGE_ICON(), "two");
  EXPECT_FALSE(first.UnsafeAccess_IsLinked());
  EXPECT_TRUE(second.UnsafeAccess_IsLinked());
  EXPECT_EQ(second.UnsafeAccess_FilePath(), Local("image/card/one.i.bytes"));
}

TEST_F(AssetPathControlTest, TheBuiltInVideoShipsWithTheGameAndPlays) {
  // The background movie before any video was downloaded.
  engine::FfmpegVideoPlayer player;
  // Stops here if the file does not open, as the frame check below needs a playing video.
  ASSERT_TRUE(player.OpenFile(P::VIDEO_BUILTIN(), true)) << P::VIDEO_BUILTIN();
  player.Update(0);
  EXPECT_GT(player.Frame().width, 0);
}

TEST_F(AssetPathControlTest, ConvertImageUrlNamesTheVariant) {
  EXPECT_EQ(P::ConvertImageURL("https://cdn.test/a/b.png", "s"), "https://cdn.test/a/b_s.png");
  // Backslashes become slashes, and a last part without an extension gets the suffix at its end;
  // the dots of the host do not count as an extension.
  EXPECT_EQ(P::ConvertImageURL("http://cdn.test\\a\\b", "big"), "http://cdn.test/a/b_big");
  // The code is turned into its url first; the suffix then goes before ".png" and the query stays.
  EXPECT_EQ(P::ConvertImageURL("7001", "t"), "https://cdn.test/card/7001_t.png?v=3");
}

}  // namespace
}  // namespace gn
