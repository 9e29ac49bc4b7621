#pragma once
// The song catalogue, by code in table order. A song's entry holds its
// record and the download paths of its files, made on first use. Opening the
// catalogue registers each song's album picture and preview for the bulk
// media download and counts the songs that are shown. Rebuilt at each
// master-data opening.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace gn {

class MusicControlData {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;

  explicit MusicControlData(std::shared_ptr<const MusicData> model);
  const MusicData& model() const { return *model_; }
  int16_t Code() const { return model_->code; }

  // None when the record names no file.
  const PathPtr& ImagePath() const;
  const PathPtr& SoundDownloadPath() const;
  const PathPtr& SoundPreviewDownloadPath() const;
  const PathPtr& QsvDownloadPathEasy() const;
  const PathPtr& QsvDownloadPathNormal() const;
  const PathPtr& QsvDownloadPathHard() const;
  const PathPtr& AlbumImagePath() const;
  // Queued for the bulk download: the album picture, then the preview.
  std::array<PathPtr, 2> DownloadPaths() const { return {AlbumImagePath(), SoundPreviewDownloadPath()}; }

  std::string DisplayGroupName() const;
  std::string MusicName() const;
  // Whether the image, the song and the three charts are installed with
  // their versions (a file the record does not name needs nothing).
  bool IsInstalledAll() const;

 private:
  std::shared_ptr<const MusicData> model_;
  struct Paths;
  mutable std::shared_ptr<Paths> paths_;
  Paths& P() const;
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
