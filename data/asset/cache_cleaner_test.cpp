// Clean-up by count and by age, and emptying the caches around "a.json" and
// the emblem images.

#include "data/asset/cache_cleaner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "app/shell/restart.h"
#include "app/shell/system_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "engine/core/game_object.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Points the engine's folders into a temporary folder for the length of a test, so the clean-ups
// work on files the test made itself. Make and Names are the two ends of each check: one plants
// files with a chosen age, the other lists what is left.
class CacheCleanerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Folders::SetFolders(folder_.File("data")); }
  // The folder setting is static and would outlive the fixture, so it is put back for whatever
  // test runs next.
  void TearDown() override { engine::Folders::UseDefaultFolders(); }

  // A file whose last-write time is `time`.
  static void Make(const std::string& path, fs::file_time_type time) {
    fs::create_directories(fs::path(path).parent_path());
    engine::devtest::WriteFile(path, "x");
    // Set after the write, because writing the file stamps it with the current time.
    fs::last_write_time(path, time);
  }
  // Gives the paths relative to `dir`, as a set, so a comparison does not depend on the order of
  // the directory walk. Folders are skipped: one that was emptied but not removed does not show. A
  // missing `dir` makes the iterator throw.
  static std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) names.insert(fs::relative(e.path(), dir).string());
    return names;
  }
  engine::devtest::TempFolder folder_;
};

TEST_F(CacheCleanerTest, ByCountDeletesTheSortedPositionsAfterTheOldestKept) {
  const std::string dir = folder_.File("songs");
  // File i is written at base + i hours, so position i in the age order is the file named 100 - i:
  // f100 is the oldest and f40 the newest.
  const auto base = fs::file_time_type::clock::now() - 1000h;
  // Names run against the age order, so the sort by time is what counts.
  for (int i = 0; i < 61; ++i) Make(dir + "/f" + std::to_string(100 - i), base + std::chrono::hours(i));
  // Selecting deletes nothing, so the deletion below still starts from all 61 files. The odd 7 is
  // raised to the even 8, and the first file selected is position 4, which is f96 (100 - 4).
  auto selected = CacheCleaner::GetFileInfoOld(dir, 4, 50);  // a = 61 - 4 - 50 = 7, made 8
  ASSERT_TRUE(selected);
  ASSERT_EQ(selected->size(), 8u);
  EXPECT_EQ(selected->front().filename(), "f96");

  // Here the count is 61 - 50 = 11, raised to 12. Positions 4 to 15 are f96 down to f85; the four
  // oldest (f100 to f97) and the 45 newest (f84 to f40) stay, which makes the 49 counted below.
  CacheCleaner::DeleteFileOld(dir, 4, 50);  // a = 11, made 12: positions 4 to 15
  std::set<std::string> expected;
  for (int i = 0; i < 61; ++i)
    if (i < 4 || i > 15) expected.insert("f" + std::to_string(100 - i));
  EXPECT_EQ(Names(dir), expected);

  CacheCleaner::DeleteFileOld(dir, 4, 60);  // fewer files than kept: nothing
  EXPECT_EQ(Names(dir).size(), 49u);
  // 49 files less 40 asks for more than the four positions left from 45 on (45 to 48). The range
  // is dropped whole, not cut to fit.
  CacheCleaner::DeleteFileOld(dir, 45, 40);  // positions past the end: nothing
  EXPECT_EQ(Names(dir).size(), 49u);
  // A missing folder gives an empty result, not an empty list and not an exception.
  EXPECT_FALSE(CacheCleaner::GetFileInfoOld(folder_.File("missing"), 0, 0));
}

// Ages count in whole days and must exceed the period. With 14 days, "almost" at 14 days 23 hours
// still counts as 14 and stays, while "old" at 15 days and a minute counts as 15 and goes.
TEST_F(CacheCleanerTest, ByAgeKeepsAnAgeOfExactlyThePeriod) {
  const std::string dir = folder_.File("news");
  // The same `now` is handed to the clean-up, so "exact" sits on the boundary however long the
  // test takes.
  const auto now = fs::file_time_type::clock::now();
  Make(dir + "/fresh", now - 1h);
  Make(dir + "/exact", now - 24h * 14);
  Make(dir + "/almost", now - 24h * 14 - 23h);
  Make(dir + "/old", now - 24h * 15 - 1min);
  CacheCleaner::DeleteFilePeriod(dir, 0, now);  // no period: nothing
  EXPECT_EQ(Names(dir).size(), 4u);
  CacheCleaner::DeleteFilePeriod(dir, 14, now);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"almost", "exact", "fresh"}));
}

TEST_F(CacheCleanerTest, EmptyAllCachesKeepsTheAssetListAndTheEmblems) {
  const auto now = fs::file_time_type::clock::now();
  Make(AssetControl::PATH_FILE_ASSETCONTEXT(), now);
  Make(AssetControl::PATH_FOLDER_IMAGE_EMBLEM() + "e1.i.bytes", now);
  Make(AssetControl::PATH_FOLDER_DATA() + "msd.bin", now);
  Make(AssetControl::PATH_FOLDER_SOUND() + "101.a.bytes", now);
  Make(AssetControl::PATH_FOLDER_IMAGE() + "emblemx.i.bytes", now);  // not in the emblem folder
  // Rewritten with distinct sizes, so the sum shows which files were counted: adding the asset
  // list would give 500 more, adding the emblem 1 more.
  engine::devtest::WriteFile(AssetControl::PATH_FOLDER_DATA() + "msd.bin", std::string(2000, 'm'));
  engine::devtest::WriteFile(AssetControl::PATH_FILE_ASSETCONTEXT(), std::string(500, 'a'));
  // What the clearing will delete: the table, the song and the picture
  // outside the emblem folder, not the asset list or the emblem.
  EXPECT_EQ(CacheCleaner::CachesSize(), 2000 + 1 + 1);
  CacheCleaner::EmptyAllCaches();
  // The emblem is kept for its folder, not its name: "emblemx.i.bytes" directly under the image
  // folder is gone.
  EXPECT_EQ(Names(AssetControl::PATH_FOLDER_DOCUMENT()),
            (std::set<std::string>{"data/a.json", "image/emblem/e1.i.bytes"}));
  EXPECT_EQ(CacheCleaner::CachesSize(), 0);
  EXPECT_TRUE(Restart::IsRestarting());  // the game restarts softly
  // Ends the restart that the clearing began, so the static state does not reach later tests.
  Restart::Complete();
  // The two kept files still have a size, although CachesSize is 0: it leaves out what the
  // clearing spares. Uninstall then removes these as well, with the folder itself.
  EXPECT_GT(CacheCleaner::GetDirSize(AssetControl::PATH_FOLDER_DOCUMENT()), 0);
  CacheCleaner::Uninstall();
  EXPECT_FALSE(fs::exists(AssetControl::PATH_FOLDER_DOCUMENT()));
}

TEST_F(CacheCleanerTest, StampingOnlyWhileThePreferenceReadsOne) {
  const std::string file = folder_.File("song.a.bytes");
  const auto old = fs::file_time_type::clock::now() - 100h;
  Make(file, old);
  // Differs from both the old time and the present, so finding it on the file can only be the work
  // of the call.
  const auto stamp = old + 50h;
  // With the preference at 0 the call must leave the file's time alone;
  // SetEnableLastWriteTime(true) then makes the same call take effect.
  engine::Preferences::SetInt("enable_last_write_time", 0);
  CacheCleaner::SetLastWriteTime(file, stamp);
  EXPECT_EQ(fs::last_write_time(file), old);
  CacheCleaner::SetEnableLastWriteTime(true);
  CacheCleaner::SetLastWriteTime(file, stamp);
  EXPECT_EQ(fs::last_write_time(file), stamp);
  EXPECT_NO_THROW(CacheCleaner::SetLastWriteTime(folder_.File("missing"), stamp));
  EXPECT_TRUE(CacheCleaner::EnableLastWriteTime());
  // Preferences are static too; the switch must not stay on for other tests.
  engine::Preferences::DeleteAll();
}

TEST_F(CacheCleanerTest, SongAndNewsCleanUpsRunAfterOneFrame) {
  engine::ManualEngine engine;
  engine::GameObject::Create("Tasks")->AddComponent<CoroutineTaskManager>();
  AssetPathControl::Open();
  // Kept so the end of the test can restore them, since the settings are shared by the whole
  // process.
  const int32_t saveSound = SystemControl::SaveSoundFile();
  const int32_t saveNews = SystemControl::SaveNewsFile();
  SystemControl::SetSaveSoundFile(2);  // 4 files kept: a song and its side file count apart
  SystemControl::SetSaveNewsFile(14);
  const std::string sound = AssetControl::PATH_FOLDER_SOUND();
  const std::string music = AssetPathControl::PATH_FOLDER_IMAGE_MUSIC().ToString();
  const auto now = fs::file_time_type::clock::now();
  // Ages run from 100 hours for number 0 to 91 hours for number 9, so the digit is also the
  // position in the age order.
  for (int i = 0; i < 10; ++i) {
    Make(sound + "s" + std::to_string(i), now - std::chrono::hours(100 - i));
    Make(music + "m" + std::to_string(i), now - std::chrono::hours(100 - i));
  }
  const std::vector<std::string> newsFolders = {
      AssetPathControl::PATH_FOLDER_IMAGE_NEWS().ToString(), AssetPathControl::PATH_FOLDER_IMAGE_UPDATE_NOTICE().ToString(),
      AssetPathControl::PATH_FOLDER_IMAGE_CASH_PURCHASE_EVENT().ToString(),
      AssetPathControl::PATH_FOLDER_IMAGE_STORE_RECOMMNEND().ToString()};
  for (const auto& dir : newsFolders) {
    // 20 days is over the 14-day period set above and one day is well under it, so one file of
    // each pair goes.
    Make(dir + "old", now - 24h * 20);
    Make(dir + "new", now - 24h);
  }

  // Adding the bool counts successes: a callback with false leaves the sum short of 2.
  int calls = 0;
  CoroutineTaskManager::AddTask(CacheCleaner::DeleteMusicOld([&](bool ok) { calls += ok; }));
  CoroutineTaskManager::AddTask(CacheCleaner::DeleteNewsOld([&](bool ok) { calls += ok; }));
  // Adding the tasks must not delete or report anything yet; the work waits for the frames run
  // below.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Names(sound).size(), 10u);
  engine.RunFrames(2);
  EXPECT_EQ(calls, 2);
  // a = 10 - 4 = 6 from position 4: the 4 oldest stay.
  EXPECT_EQ(Names(sound), (std::set<std::string>{"s0", "s1", "s2", "s3"}));
  EXPECT_EQ(Names(music), (std::set<std::string>{"m0", "m1", "m2", "m3"}));
  for (const auto& dir : newsFolders) EXPECT_EQ(Names(dir), (std::set<std::string>{"new"})) << dir;

  SystemControl::SetSaveSoundFile(saveSound);
  SystemControl::SetSaveNewsFile(saveNews);
  AssetPathControl::Close();
}

}  // namespace
}  // namespace gn
