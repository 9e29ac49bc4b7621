/*
 * Writes a set of sample media once per state of its source tables and lets every caller share the
 * result. The JSON sources are hashed into a stamp, which names the folder under the cache. Under
 * an exclusive file lock the folder is taken as it stands if it carries the done mark, and is
 * otherwise emptied and written anew. The mark goes in last, so an interrupted writer leaves a
 * folder that the next caller throws away.
 */
#include "content/tool/shared_media.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "content/tool/media_writer.h"

namespace gn::content {

namespace fs = std::filesystem;

namespace {

// Raised whenever the media writer makes different files from the same
// tables, so that caches of an earlier writer are not taken for current.
constexpr uint64_t kMediaGeneration = 4;
constexpr const char* kDoneFile = ".done";

// FNV-1a: each byte is xored in before the multiplication, so the order of the bytes counts. The
// hash so far is carried in h, which lets one stamp run over many pieces.
void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
}

// An exclusive lock on a file, released when it goes out of scope.
class FileLock {
 public:
  // Each lock opens the file for itself, so flock also holds off another thread of the same
  // process. Creating the file on demand lets the first caller lock an empty cache.
  explicit FileLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

std::string SampleMediaStamp(const std::string& sourceFolder) {
  std::vector<fs::path> sources;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields no entries, and the stamp is
  // then that of the generation alone.
  for (const auto& entry : fs::directory_iterator(sourceFolder, ec))
    if (entry.path().extension() == ".json") sources.push_back(entry.path());
  // Directory order is unspecified; without the sort equal folders could get different stamps.
  std::sort(sources.begin(), sources.end());
  uint64_t h = 14695981039346656037ull;
  Mix(h, &kMediaGeneration, sizeof kMediaGeneration);
  for (const fs::path& source : sources) {
    const std::string name = source.filename().string();
    // The terminating zero is hashed too and marks where the name ends and the bytes of the file
    // begin.
    Mix(h, name.data(), name.size() + 1);
    std::ifstream in(source, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Mix(h, text.data(), text.size());
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

bool SharedSampleMedia(const std::string& cacheFolder, const std::string& sourceFolder, std::string* folder,
                       std::string* error) {
  const std::string stamp = SampleMediaStamp(sourceFolder);
  const fs::path cache(cacheFolder);
  const fs::path target = cache / stamp;
  std::error_code ec;
  fs::create_directories(cache, ec);
  // Held until the return, so that looking for the mark and writing the folder are one step to
  // others. A second caller waits here and then finds the mark.
  FileLock lock(cache / "lock");
  if (!lock.held()) {
    if (error) *error = "cannot lock " + (cache / "lock").string();
    return false;
  }
  if (!fs::exists(target / kDoneFile, ec)) {
    // A folder without its mark was left by a writer that did not finish.
    fs::remove_all(target, ec);
    if (!WriteSampleMedia(target.string(), sourceFolder, error)) return false;
    std::ofstream done(target / kDoneFile);
    done << stamp;
    if (!done) {
      if (error) *error = "cannot write " + (target / kDoneFile).string();
      return false;
    }
    done.close();
    // The lock file also lies in this folder; the directory test keeps it.
    for (const auto& entry : fs::directory_iterator(cache, ec))
      if (entry.is_directory() && entry.path().filename() != stamp) fs::remove_all(entry.path(), ec);
  }
  if (folder) *folder = target.string();
  return true;
}

}  // namespace gn::content
