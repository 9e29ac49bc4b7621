#pragma once
// Keeps the data folder in bounds: clean-up of a folder by count (oldest
// files beyond a kept number, sparing the few oldest) and by age, sizes,
// emptying a folder by a filter, all caches, and the uninstall. I/O errors
// end an operation quietly unless said otherwise.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/task.h"

namespace gn {

class CacheCleaner {
 public:
  using Files = std::vector<std::filesystem::path>;

  // The files directly in a folder, oldest last-write time first.
  static std::optional<Files> SortedFiles(const std::string& path);
  // a = n - saveFile, made even away from zero; deletes sorted positions
  // startPos .. startPos + a - 1 when a >= 1 and they exist.
  static void DeleteFileOld(const std::string& path, int32_t startPos, int32_t saveFile);
  // The files the same rule with a = n - startPos - saveFile selects; none
  // when nothing qualifies.
  static std::optional<Files> GetFileInfoOld(const std::string& path, int32_t startPos, int32_t saveFile);
  // Deletes the files older than `period` whole days (an age of exactly
  // `period` days stays); nothing when period <= 0.
  static void DeleteFilePeriod(const std::string& path, int32_t period,
                               std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

  static void DeleteFile(const std::string& path);
  static void DeleteFile(const Files& files);
  static int64_t GetFileSize(const Files& files);
  static int64_t GetDirSize(const std::string& dirPath);

  // Deletes the files under a folder that pass `where` (all when absent);
  // throws std::filesystem::filesystem_error when a deletion fails.
  static void EmptyAllFilesUnder(const std::string& path, bool isRecursive,
                                 const std::function<bool(const std::string&)>& where = {});
  // Deletes every cached file under the data root except "a.json" and the
  // emblem images, then restarts the game softly; a failed deletion throws
  // and the game does not restart.
  static void EmptyAllCaches();
  // The bytes of the files EmptyAllCaches deletes; 0 when the data root
  // cannot be walked.
  static int64_t CachesSize();
  // Deletes every preference and both data folders.
  static void Uninstall();

  // Preference "enable_last_write_time": stamping is on while it reads 1.
  static bool EnableLastWriteTime();
  static void SetEnableLastWriteTime(bool enabled);
  // Sets an existing file's last-write time while stamping is on. An I/O
  // error turns stamping off for good and is thrown on.
  static void SetLastWriteTime(const std::string& filePath, std::filesystem::file_time_type time);

  // Frame tasks; each waits one frame, does its work, then calls back true.
  // The songs and song pictures beyond 2 x SaveSoundFile, sparing the 4 oldest.
  static engine::Task DeleteMusicOld(std::function<void(bool)> callback);
  // The news-like pictures older than SaveNewsFile days.
  static engine::Task DeleteNewsOld(std::function<void(bool)> callback);
  static engine::Task DeleteFile(Files fileArray1, Files fileArray2, std::function<void(bool)> callback);
  static engine::Task GetDirSize(std::string dirPath, std::function<void(int64_t)> callback);
};

}  // namespace gn
