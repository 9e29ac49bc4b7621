#pragma once
// The master-data control, as far as the shell uses it: its open state, the
// return-to-title flag, the expansion-file copy at start and the sound folder.

#include <functional>
#include <string>
#include <vector>

namespace gn {

class AssetControl {
 public:
  static bool IsOpened();
  static void Open();
  static void Close();
  static void CloseAssetStorages();

  static bool IsReturnTitle();
  static void SetIsReturnTitle(bool value);

  // Whether the built-in media sit in an expansion file (never on this platform).
  static bool IsAndroidOBBPath();
  // Copies the built-in files out of the expansion file; calls back with one
  // result per file once done.
  static void CopyToPersistentDataPathFromStreamingAsset(const std::vector<std::string>& originPath,
                                                         std::function<void(std::vector<bool>)> onComplete);

  // The downloaded-sound folder ("gn/sound/" under the data folder).
  static std::string SoundDirectory();
  static void EmptySoundDirectory();
  static void DeleteMusicFile(const std::string& path);
};

}  // namespace gn
