#pragma once
// The song catalogue, by code in table order. Opening it registers each
// song's album picture and preview for the bulk media download and counts the
// songs that are shown. Rebuilt at each master-data opening.

#include <cstdint>
#include <memory>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace gn {

// One song: its record and the download paths made from it.
class MusicControlData : public TableData<MusicData> {
 public:
  explicit MusicControlData(std::shared_ptr<MusicData> record);
  // The album picture, kept in the album folder under the song's code.
  std::shared_ptr<WWWFile::DownloadPath> AlbumImagePath;
  // The preview sound, kept in the preview folder under the song's code.
  std::shared_ptr<WWWFile::DownloadPath> SoundPreviewDownloadPath;
};

class MusicControl : public TableControl<MusicControl, MusicData, MusicControlData> {
 public:
  static void Open();
  static void Close();
  // The songs that are not hidden.
  static int32_t MusicCount();
};

}  // namespace gn
