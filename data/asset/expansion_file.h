#pragma once
// Copies the built-in files out of the package when the package keeps them
// in an expansion file, where they cannot be read in place. Each copy has a
// side file (its path + ".ver") holding the package's built-in version; a
// copy whose side file names another version is copied again, so a newer
// package replaces the files it changed.

#include <functional>
#include <string>
#include <vector>

#include "data/asset/asset_control.h"
#include "engine/tasks/task.h"

namespace gn {

class ExpansionFile {
 public:
  using Results = std::vector<AssetControl::CopyResult>;
  using OnComplete = std::function<void(Results)>;

  // Whether the package's built-in folder lies inside "<package id>.obb".
  static bool IsAndroidOBBPath();
  static bool IsAndroidOBBPath(const std::string& builtInFolder);

  // Starts the extraction of the names from the built-in folder into the
  // persistent data folder.
  static void CopyToPersistentDataPathFromStreamingAsset(const std::vector<std::string>& originPath,
                                                         OnComplete onComplete);
  // The extraction task, one result per name in order, one file at a time;
  // `onComplete` is called once after the last name.
  static engine::Task ExtractObbDatasets(std::vector<std::string> originPath, OnComplete onComplete);
  static engine::Task Extract(std::string sourceFolder, std::string targetFolder, std::string version,
                              std::vector<std::string> originPath, OnComplete onComplete);
};

}  // namespace gn
