#pragma once
// The three folders of the app on this device:
// - the data folder: preferences, downloads and caches that must survive a run;
//   $XDG_DATA_HOME/glintnova, else ~/.local/share/glintnova;
// - the temporary folder: files the app may lose (the error log);
//   $XDG_CACHE_HOME/glintnova, else ~/.cache/glintnova;
// - the built-in folder: resources/ beside the executable (read only).
// SetFolders(dir), the app's "--data DIR", moves the data folder to DIR and the
// temporary folder to DIR/tmp, so a test or scripted run touches nothing else.
// The data and temporary folders are created when first asked for.
// Main thread only.

#include <cstdint>
#include <string>

namespace engine {

class Folders {
 public:
  static const std::string& DataPath();
  static const std::string& TemporaryPath();
  static const std::string& BuiltInPath();

  // Data folder = dataDir, temporary folder = dataDir/tmp.
  static void SetFolders(const std::string& dataDir);
  // Back to the folders the environment names.
  static void UseDefaultFolders();

  // Advanced by every change of the folders; users of the data folder (the
  // preference store) compare it to notice a move cheaply.
  static uint64_t Generation();
};

}  // namespace engine
