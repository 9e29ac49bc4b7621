/*
 * Runs song downloads and picture preloads against files served by the music fixture, stepping
 * frames until a callback reports the end. A Report, filled through Recorder, turns the stream of
 * callbacks into counts and flags that a test checks afterwards. Files on disk and the server's
 * request counts show what was really fetched.
 */
#include "data/asset/music_download.h"

#include <gtest/gtest.h>

#include "content/tool/media_writer.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/music_test_support.h"
#include "data/cdn/urls_control.h"

namespace gn {
namespace {

using M = MusicDownload;

struct Report {
  int calls = 0;
  int doneCalls = 0;
  // Starts below the 0..1 range, so a first progress of 0 does not count as a fall.
  float last = -1;
  bool failed = false;
  bool rising = true;
};

// Captures r by reference, so the Report must outlive the download. Once progress drops, rising
// stays false.
M::Callback Recorder(Report& r) {
  return [&r](float progress, bool isDone, bool isFailed) {
    ++r.calls;
    if (progress < r.last) r.rising = false;
    r.last = progress;
    if (isDone) ++r.doneCalls;
    // Holds the value of the latest call. Progress calls pass false, so it tells the outcome only
    // once doneCalls has risen.
    r.failed = isFailed;
  };
}

class MusicDownloadTest : public musictest::MusicTest {};

TEST_F(MusicDownloadTest, FetchesTheFiveFilesOnceAndReportsTheEnd) {
  ServeSong(101);
  auto song = Song(101);
  EXPECT_FALSE(song->IsInstalledAll());
  Report r;
  M::DownloadMusic(song, Recorder(r));
  EXPECT_EQ(r.doneCalls, 0);  // nothing ends inside the call
  ASSERT_TRUE(RunUntil([&] { return r.doneCalls > 0; }));
  EXPECT_EQ(r.doneCalls, 1);
  EXPECT_FALSE(r.failed);
  EXPECT_FLOAT_EQ(r.last, 1.0f);
  EXPECT_TRUE(r.rising);
  const auto files = LocalFiles(101);
  const auto names = Remote(101);
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(Read(files[i]), "body of " + names[i]) << files[i];
    EXPECT_EQ(Read(files[i] + ".ver"), "1") << files[i];
  }
  EXPECT_TRUE(song->IsInstalledAll());

  // Installed files are not fetched again.
  Report again;
  M::DownloadMusic(Song(101), Recorder(again));
  ASSERT_TRUE(RunUntil([&] { return again.doneCalls > 0; }));
  EXPECT_FALSE(again.failed);
  // Still the 5 requests of the first run: the second one found the files on disk and added none.
  EXPECT_EQ(SongRequests(101), 5);
}

TEST_F(MusicDownloadTest, ASongWithoutAChartFetchesTheOtherFour) {
  ServeSong(102);
  // The false leaves out one chart, the one at index 4 of the fixture's file lists, so neither a
  // request nor a local file may appear for it.
  auto song = Song(102, false);
  EXPECT_EQ(M::MusicPaths(*song).size(), 4u);
  Report r;
  M::DownloadMusic(song, Recorder(r));
  ASSERT_TRUE(RunUntil([&] { return r.doneCalls > 0; }));
  EXPECT_FALSE(r.failed);
  EXPECT_FALSE(Exists(LocalFiles(102)[4]));
  EXPECT_EQ(Requests(Remote(102)[4]), 0);
  EXPECT_TRUE(song->IsInstalledAll());
}

TEST_F(MusicDownloadTest, AMissingFileEndsTheDownloadAsFailed) {
  ServeSong(103);
  // Removed after ServeSong has put it there, so the song still names the file but the server has
  // none.
  std::filesystem::remove(Content(Remote(103)[3]));
  Report r;
  M::DownloadMusic(Song(103), Recorder(r));
  ASSERT_TRUE(RunUntil([&] { return r.doneCalls > 0; }));
  // Twenty more frames would expose a second final callback.
  Frames(20);
  EXPECT_EQ(r.doneCalls, 1);
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(Exists(LocalFiles(103)[3]));
}

TEST_F(MusicDownloadTest, ACancelledOrClosedDownloadNeverCallsBack) {
  ServeSong(104);
  Report cancelled, closed;
  auto signal = M::DownloadMusic(Song(104), Recorder(cancelled));
  Ext::Async::CancellableSignal::Cancel(signal);
  M::DownloadMusic(Song(104), Recorder(closed));
  AssetControl::Close();  // the loader's close cancels every song download
  Frames(300);
  EXPECT_EQ(cancelled.doneCalls, 0);
  EXPECT_EQ(closed.doneCalls, 0);
  // One progress report may already have come from inside DownloadMusic, before the cancel or the
  // close could reach the task.
  EXPECT_LE(cancelled.calls, 1);
  EXPECT_LE(closed.calls, 1);
}

TEST_F(MusicDownloadTest, ServerNamesWithParentSegmentsNeverLeaveTheSongFolders) {
  // The record's urls climb out of their folders; the local names come from
  // the song's code alone.
  Serve("m/105.png", "picture", "1");
  Serve("s/105.ogg", "song", "1");
  auto record = std::make_shared<MusicData>();
  record->code = 105;
  record->image = Url("x/../m/105.png") + "?1";
  record->sound = Url("x/y/../../s/105.ogg") + "?1";
  auto song = std::make_shared<MusicControl::Data>(record);
  for (const auto* path : M::MusicPaths(*song)) {
    const std::string file = path->UnsafeAccess_FilePath().value_or("");
    EXPECT_EQ(file.find(".."), std::string::npos) << file;
  }
  // A file path with a parent segment given to the loader is never written.
  WWWFile::DownloadPath escaping(WWWFile::TYPE::Bytes, Url("m/105.png") + "?1", Local("image/../../escaped.bytes"),
                                 std::string("1"), false);
  Report r;
  M::DownloadMusic(song, Recorder(r));
  // Goes to the loader directly, past MusicPaths, with a path whose two parent segments climb one
  // level above the Local folder.
  auto result = URLsControl::LoadFrom_File_or_Location(
      WWWFile::TYPE::Bytes, escaping.UnsafeAccess_FilePath().value(), escaping.UnsafeAccess_Version(),
      escaping.UnsafeAccess_Locations(), M::DOWNLOAD_OPTIONS, WWWFile::ORDER::Default, {});
  // Both loads must have ended before the checks, otherwise an absent file might just not have
  // been written yet.
  ASSERT_TRUE(RunUntil([&] { return r.doneCalls > 0 && result->data()->IsDone; }));
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(Read(LocalFiles(105)[0]), "picture");
  EXPECT_EQ(Read(LocalFiles(105)[1]), "song");
  EXPECT_FALSE(Exists(folder_.File("escaped.bytes")));
  EXPECT_FALSE(Exists(folder_.File("data/escaped.bytes")));
}

TEST_F(MusicDownloadTest, PreloadPutsThePicturesInTheMemoryCacheAndCallsBackOnce) {
  const auto png = content::MakeLabelledPng(8, 8, 0x336699, "A");
  Serve("p/a.png", std::string(png.begin(), png.end()), "1");
  Serve("p/b.png", std::string(png.begin(), png.end()), "1");
  auto a = AssetPathControl::ToImagePath(Url("p/a.png") + "?1", AssetPathControl::PATH_FOLDER_IMAGE_CARD(), "a");
  auto b = AssetPathControl::ToImagePath(Url("p/b.png") + "?1", AssetPathControl::PATH_FOLDER_IMAGE_CARD(), "b");
  int calls = 0;
  // The null between the two pictures must be skipped without costing the second one its load.
  M::PreloadTexture({&a, nullptr, &b}, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  Frames(10);
  EXPECT_EQ(calls, 1);
  ASSERT_NE(WWWFile::RamCacheMap(), nullptr);
  EXPECT_GE(WWWFile::GetRamCacheRefCount(a.UnsafeAccess_Url()), 0);
  EXPECT_GE(WWWFile::GetRamCacheRefCount(b.UnsafeAccess_Url()), 0);

  int none = 0;
  // With nothing to load the callback runs before the call returns, so no frame is stepped before
  // the check.
  M::PreloadTexture({nullptr}, [&] { ++none; });
  EXPECT_EQ(none, 1);

  std::vector<const WWWFile::DownloadPath*> list;
  M::AddPathSafe(&list, &a);
  M::AddPathSafe(&list, nullptr);
  M::AddPathSafe(nullptr, &a);
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace gn
