#include "data/asset/asset_control.h"

#include <filesystem>
#include <system_error>

#include "engine/device/folders.h"

namespace gn {
namespace {
struct AssetState {
  bool opened = false;
  bool returnTitle = false;
};
AssetState& State() {
  static AssetState state;
  return state;
}

// Deletes the files under a folder, keeping the folder.
void EmptyFolder(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_directory(path, ec)) return;
  for (auto& entry : std::filesystem::directory_iterator(path, ec)) std::filesystem::remove_all(entry.path(), ec);
}
}  // namespace

bool AssetControl::IsOpened() { return State().opened; }
void AssetControl::Open() { State().opened = true; }
void AssetControl::Close() { State().opened = false; }
void AssetControl::CloseAssetStorages() {}

bool AssetControl::IsReturnTitle() { return State().returnTitle; }
void AssetControl::SetIsReturnTitle(bool value) { State().returnTitle = value; }

bool AssetControl::IsAndroidOBBPath() { return false; }

void AssetControl::CopyToPersistentDataPathFromStreamingAsset(const std::vector<std::string>& originPath,
                                                              std::function<void(std::vector<bool>)> onComplete) {
  // Nothing is packed in an expansion file here: every file counts as copied.
  if (onComplete) onComplete(std::vector<bool>(originPath.size(), true));
}

std::string AssetControl::SoundDirectory() {
  return (std::filesystem::path(engine::Folders::DataPath()) / "gn" / "sound").string() + "/";
}

void AssetControl::EmptySoundDirectory() { EmptyFolder(SoundDirectory()); }
void AssetControl::DeleteMusicFile(const std::string& path) { EmptyFolder(path); }

}  // namespace gn
