#pragma once
// The song catalogue, by code in table order. Opening it registers each
// song's album picture and preview for the bulk media download and counts the
// songs that are shown. Rebuilt at each master-data opening.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace gn {

// One song: its record, its texts and the download paths made from it. The
// pictures are kept in their folders under the song's code; the song, its
// preview and its charts in the files AssetControl names for the code.
class MusicControlData : public TableData<MusicData> {
 public:
  explicit MusicControlData(std::shared_ptr<MusicData> record);
  std::string MusicName() const;
  std::string DisplayGroupName() const;
  // The picture, the song and the three charts are on the device.
  bool IsInstalledAll() const;
  // Queued for the bulk download: the album picture, then the preview.
  std::array<std::shared_ptr<WWWFile::DownloadPath>, 2> DownloadPaths() const {
    return {AlbumImagePath, SoundPreviewDownloadPath};
  }

  std::shared_ptr<WWWFile::DownloadPath> ImagePath;
  std::shared_ptr<WWWFile::DownloadPath> AlbumImagePath;
  std::shared_ptr<WWWFile::DownloadPath> SoundDownloadPath;
  std::shared_ptr<WWWFile::DownloadPath> SoundPreviewDownloadPath;
  std::shared_ptr<WWWFile::DownloadPath> QsvDownloadPathEasy;
  std::shared_ptr<WWWFile::DownloadPath> QsvDownloadPathNormal;
  std::shared_ptr<WWWFile::DownloadPath> QsvDownloadPathHard;
};

class MusicControl : public TableControl<MusicControl, MusicData, MusicControlData> {
 public:
  static void Open();
  static void Close();
  static const Data* GetData(int16_t code) { return Find(code); }
  // The songs that are not hidden.
  static int32_t MusicCount();
};

}  // namespace gn
