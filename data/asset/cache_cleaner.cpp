/*
 * Deletes cached files by count, by age or by filter, and measures what they occupy. The count and
 * age rules work on one folder listed oldest first and give up quietly when it cannot be listed;
 * clearing by filter can walk subfolders and throws instead. In both cases the list is complete
 * before the first deletion, so no directory walk runs while its files vanish. The coroutines wait
 * one frame and then do the same blocking work in one go. Last-write times drive the count and age
 * rules, and a stored preference decides whether they may be stamped.
 */
#include "data/asset/cache_cleaner.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "app/shell/system_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "engine/device/preferences.h"

namespace gn {
namespace fs = std::filesystem;

namespace {
// Rounded away from zero to an even number.
int64_t Even(int64_t a) { return a + a % 2; }

constexpr const char* kEnableLastWriteTimeKey = "enable_last_write_time";
// The oldest files of a song folder that the clean-up by count spares.
constexpr int32_t kMusicStartPos = 4;
}  // namespace

// An empty folder gives an empty list, while a missing or unreadable one gives nullopt.
std::optional<CacheCleaner::Files> CacheCleaner::SortedFiles(const std::string& path) {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> timed;
  for (const auto& entry : fs::directory_iterator(path, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    auto time = entry.last_write_time(ec);
    if (ec) return std::nullopt;
    timed.emplace_back(time, entry.path());
  }
  if (ec) return std::nullopt;
  // The times were read once above, so the order stays consistent even if a file is touched
  // meanwhile. Files with equal times keep the order in which the folder listed them.
  std::stable_sort(timed.begin(), timed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  Files files;
  files.reserve(timed.size());
  for (auto& t : timed) files.push_back(std::move(t.second));
  return files;
}

void CacheCleaner::DeleteFileOld(const std::string& path, int32_t startPos, int32_t saveFile) {
  auto files = SortedFiles(path);
  if (!files) return;
  const int64_t n = static_cast<int64_t>(files->size());
  // With 15 files and saveFile 10 the surplus 5 becomes 6. From startPos 4 that deletes positions
  // 4 to 9 and leaves 9 files: the 4 oldest and the 5 newest.
  const int64_t a = Even(n - saveFile);
  // A range that would run past the end is refused whole, not shortened: 7 files with saveFile 4
  // and startPos 4 give a = 4, and 4 + 4 > 7 deletes nothing.
  if (a < 1 || startPos < 0 || startPos + a > n) return;
  DeleteFile(Files(files->begin() + startPos, files->begin() + startPos + a));
}

std::optional<CacheCleaner::Files> CacheCleaner::GetFileInfoOld(const std::string& path, int32_t startPos,
                                                                int32_t saveFile) {
  auto files = SortedFiles(path);
  if (!files) return std::nullopt;
  const int64_t n = static_cast<int64_t>(files->size());
  // Unlike DeleteFileOld, the spared files count on top of saveFile: 20 files, startPos 4 and
  // saveFile 10 select 6 files, positions 4 to 9, so 14 stay outside the selection.
  const int64_t a = Even(n - startPos - saveFile);
  if (a < 1 || startPos < 0 || startPos + a > n) return std::nullopt;
  return Files(files->begin() + startPos, files->begin() + startPos + a);
}

void CacheCleaner::DeleteFilePeriod(const std::string& path, int32_t period, fs::file_time_type now) {
  if (period <= 0) return;
  auto files = SortedFiles(path);
  if (!files) return;
  std::error_code ec;
  for (const auto& file : *files) {
    const auto age = now - fs::last_write_time(file, ec);
    if (ec) return;
    // Whole days only: an age of period days and some hours is still period days.
    if (std::chrono::duration_cast<std::chrono::days>(age).count() > period && !fs::remove(file, ec)) return;
  }
}

void CacheCleaner::DeleteFile(const std::string& path) {
  if (auto files = SortedFiles(path)) DeleteFile(*files);
}

void CacheCleaner::DeleteFile(const Files& files) {
  std::error_code ec;
  // remove also returns false for a file that is already gone, so a missing file ends the run just
  // as an error does. Files deleted before that stay deleted.
  for (const auto& file : files)
    if (!fs::remove(file, ec) || ec) return;
}

int64_t CacheCleaner::GetFileSize(const Files& files) {
  int64_t total = 0;
  std::error_code ec;
  for (const auto& file : files) {
    const auto size = fs::file_size(file, ec);
    // The sum up to the first unreadable file is returned, so the result can be a partial size.
    if (ec) break;
    total += static_cast<int64_t>(size);
  }
  return total;
}

int64_t CacheCleaner::GetDirSize(const std::string& dirPath) {
  int64_t total = 0;
  std::error_code ec;
  Files files;
  for (const auto& entry : fs::directory_iterator(dirPath, ec)) {
    // Subfolders are added by recursion as they are met; the folder's own files are gathered and
    // summed at the end.
    if (entry.is_directory(ec)) {
      total += GetDirSize(entry.path().string());
    } else if (entry.is_regular_file(ec)) {
      files.push_back(entry.path());
    }
  }
  return total + GetFileSize(files);
}

namespace {

// The files under a folder that pass `where` (all when absent); throws
// std::filesystem::filesystem_error when the folder cannot be walked.
CacheCleaner::Files FilesUnder(const std::string& path, bool isRecursive,
                               const std::function<bool(const std::string&)>& where) {
  CacheCleaner::Files files;
  std::error_code ec;
  // A path that is missing or not a folder yields an empty list; only errors during the walk below
  // throw.
  if (!fs::is_directory(path, ec)) return files;
  auto take = [&](const fs::directory_entry& entry) {
    if (entry.is_regular_file() && (!where || where(entry.path().string()))) files.push_back(entry.path());
  };
  if (isRecursive) {
    for (const auto& entry : fs::recursive_directory_iterator(path)) take(entry);
  } else {
    for (const auto& entry : fs::directory_iterator(path)) take(entry);
  }
  return files;
}

// The cached files that clearing the caches deletes: every file under the
// data root but the server asset list and the emblem images.
CacheCleaner::Files CachedFiles() {
  // Both exclusions compare path text, the first as a whole and the second as a prefix. They hold
  // only while these paths are spelled the way the walk from the data root spells them.
  const std::string assetContext = AssetControl::PATH_FILE_ASSETCONTEXT();
  const std::string emblem = AssetControl::PATH_FOLDER_IMAGE_EMBLEM();
  return FilesUnder(AssetControl::PATH_FOLDER_DOCUMENT(), true, [&](const std::string& file) {
    return file != assetContext && !file.starts_with(emblem);
  });
}

}  // namespace

void CacheCleaner::EmptyAllFilesUnder(const std::string& path, bool isRecursive,
                                      const std::function<bool(const std::string&)>& where) {
  for (const auto& file : FilesUnder(path, isRecursive, where)) fs::remove(file);
}

void CacheCleaner::EmptyAllCaches() {
  for (const auto& file : CachedFiles()) fs::remove(file);
  SystemControl::Reset();
}

int64_t CacheCleaner::CachesSize() {
  try {
    // Uses the same selection as EmptyAllCaches, so the size and the deletion cannot drift apart
    // when the exclusions change.
    return GetFileSize(CachedFiles());
  } catch (const fs::filesystem_error&) {
    return 0;  // a folder that cannot be walked counts as nothing to delete
  }
}

void CacheCleaner::Uninstall() {
  engine::Preferences::DeleteAll();
  // The error code is ignored, so a failure in the first folder does not keep the second from
  // being removed.
  std::error_code ec;
  fs::remove_all(AssetControl::PATH_FOLDER_TEMP(), ec);
  fs::remove_all(AssetControl::PATH_FOLDER_DOCUMENT(), ec);
}

// The default of 1 means stamping is on until something stores another value.
bool CacheCleaner::EnableLastWriteTime() { return engine::Preferences::GetInt(kEnableLastWriteTimeKey, 1) == 1; }

void CacheCleaner::SetEnableLastWriteTime(bool enabled) {
  engine::Preferences::SetInt(kEnableLastWriteTimeKey, enabled ? 1 : 0);
}

void CacheCleaner::SetLastWriteTime(const std::string& filePath, fs::file_time_type time) {
  std::error_code ec;
  if (!EnableLastWriteTime() || !fs::exists(filePath, ec)) return;
  try {
    fs::last_write_time(filePath, time);
  } catch (const fs::filesystem_error&) {
    // Stored before rethrowing, so later calls return at the check above instead of failing again.
    SetEnableLastWriteTime(false);
    throw;
  }
}

engine::Task CacheCleaner::DeleteMusicOld(std::function<void(bool)> callback) {
  co_await engine::NextFrame{};
  // The limit applies to each of the two folders separately. If SaveSoundFile gives 10, saveFile
  // is 20, and a folder of 30 files loses positions 4 to 13.
  const int32_t saveFile = 2 * SystemControl::SaveSoundFile();
  DeleteFileOld(AssetControl::PATH_FOLDER_SOUND(), kMusicStartPos, saveFile);
  DeleteFileOld(AssetPathControl::PATH_FOLDER_IMAGE_MUSIC().ToString(), kMusicStartPos, saveFile);
  if (callback) callback(true);
}

engine::Task CacheCleaner::DeleteNewsOld(std::function<void(bool)> callback) {
  co_await engine::NextFrame{};
  // A period of 0 or less leaves all four folders untouched, yet the callback still runs.
  const int32_t period = SystemControl::SaveNewsFile();
  for (FolderBuilder* folder :
       {&AssetPathControl::PATH_FOLDER_IMAGE_NEWS(), &AssetPathControl::PATH_FOLDER_IMAGE_UPDATE_NOTICE(),
        &AssetPathControl::PATH_FOLDER_IMAGE_CASH_PURCHASE_EVENT(),
        &AssetPathControl::PATH_FOLDER_IMAGE_STORE_RECOMMNEND()})
    DeleteFilePeriod(folder->ToString(), period);
  if (callback) callback(true);
}

// The lists are taken by value so that the coroutine holds its own copies; references could dangle
// once it suspends for a frame. An error in the first list does not stop the second.
engine::Task CacheCleaner::DeleteFile(Files fileArray1, Files fileArray2, std::function<void(bool)> callback) {
  co_await engine::NextFrame{};
  DeleteFile(fileArray1);
  DeleteFile(fileArray2);
  if (callback) callback(true);
}

// The path is a copy for the same reason: it is read only after the wait.
engine::Task CacheCleaner::GetDirSize(std::string dirPath, std::function<void(int64_t)> callback) {
  co_await engine::NextFrame{};
  const int64_t size = GetDirSize(dirPath);
  if (callback) callback(size);
}

}  // namespace gn
