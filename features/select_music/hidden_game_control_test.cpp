// The hidden games queue their loading pictures and, once per song, the
// song's picture, sound and the charts its first game allows.

#include "features/select_music/hidden_game_control.h"

#include <gtest/gtest.h>

#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/select_music/music_control.h"

namespace gn {
namespace {

// Runs the real tables from JSON text to the download list and compares the complete list in
// order, so an extra, missing or misplaced entry fails it.
TEST(HiddenGameControlTest, QueuesTheLoadingPicturesAndTheChartsTheFirstGameOfASongAllows) {
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.File("data"));
  // Each % is a placeholder for the song code, and the query at the end of a URL supplies the
  // file's version.
  const std::string song = R"({"code":%,"image":"http://cdn.test/i%.png?1","sound":"http://cdn.test/s%?1",)"
                           R"("qsvEasy":"http://cdn.test/e%?1","qsvNormal":"http://cdn.test/n%?1",)"
                           R"("qsvHard":"http://cdn.test/h%?1"})";
  auto songOf = [&](const std::string& code) {
    std::string text = song;
    // Replaces one placeholder per pass and ends when none is left, which holds because the codes
    // passed in contain no % themselves.
    for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, code);
    return text;
  };
  TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage("[" + songOf("1") + "," + songOf("2") + "]", music));
  TableType<int16_t, HiddenGameData> games("HiddenGameData", [](const HiddenGameData& v) { return v.code; });
  // Song 1 first forced to hard, then free; song 2 free; song 9 unknown.
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":10,"musicCode":1,"forceDifficult":2,"loadingImage":"http://cdn.test/l10.png?1"},)"
      R"({"code":11,"musicCode":1,"loadingImage":"http://cdn.test/l11.png?1"},)"
      R"({"code":12,"musicCode":2,"loadingImage":"http://cdn.test/l12.png?1"},)"
      R"({"code":13,"musicCode":9,"loadingImage":"http://cdn.test/l13.png?1"}])",
      games));
  MusicControl::Open();
  // Without this the exact comparison below would also see entries queued by MusicControl.
  MediaDownload::ClearDownloadPaths();  // the songs' own album pictures and previews
  HiddenGameControl::Open();

  std::vector<std::string> urls;
  for (const WWWFile::DownloadPath* path : MediaDownload::GetDownloadList()) urls.push_back(path->UnsafeAccess_Url());
  // Game 10 forces hard, so song 1 brings only h1. Game 11 repeats song 1 and adds just l11,
  // although it forces nothing. Game 12 brings the three charts of song 2, and game 13 adds only
  // l13.
  const std::vector<std::string> expected = {
      "http://cdn.test/l10.png?1", "http://cdn.test/i1.png?1",  "http://cdn.test/s1?1",
      "http://cdn.test/h1?1",      "http://cdn.test/l11.png?1", "http://cdn.test/l12.png?1",
      "http://cdn.test/i2.png?1",  "http://cdn.test/s2?1",      "http://cdn.test/e2?1",
      "http://cdn.test/n2?1",      "http://cdn.test/h2?1",      "http://cdn.test/l13.png?1",
  };
  EXPECT_EQ(urls, expected);
  ASSERT_NE(HiddenGameControl::Find(12), nullptr);
  // The file is named after the game's code 12, not its song's code 2.
  EXPECT_EQ(HiddenGameControl::Find(12)->LoadingImagePath->UnsafeAccess_FilePath(),
            folder.File("data") + "/gn/image/hidden/12.i.bytes");
  // Queueing alone installs nothing: no file was fetched into the new folder.
  EXPECT_FALSE(MusicControl::GetData(2)->IsInstalledAll());

  // The list, shared paths, tables and folder setting are static, so they would otherwise carry
  // over into the next test of the process.
  MediaDownload::ClearDownloadPaths();
  WWWFile::DownloadPath::ClearShared();
  HiddenGameControl::Close();
  MusicControl::Close();
  Storage<int16_t, MusicData>::Close();
  Storage<int16_t, HiddenGameData>::Close();
  engine::Folders::UseDefaultFolders();
}

}  // namespace
}  // namespace gn
