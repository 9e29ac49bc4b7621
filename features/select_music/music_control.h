#pragma once
// The song catalogue, as far as a song's download and install need it: one
// song's record with the download paths of its files, made on first use.

#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/catalogue_records.h"
#include "data/cdn/download_path.h"

namespace gn {

class MusicControl {
 public:
  class Data {
   public:
    using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;

    explicit Data(std::shared_ptr<const MusicData> model);
    const MusicData& model() const { return *model_; }
    int16_t Code() const { return model_->code; }

    // None when the record names no file.
    const PathPtr& ImagePath();
    const PathPtr& SoundDownloadPath();
    const PathPtr& QsvDownloadPathEasy();
    const PathPtr& QsvDownloadPathNormal();
    const PathPtr& QsvDownloadPathHard();
    const PathPtr& AlbumImagePath();

    std::string DisplayGroupName() const;
    std::string MusicName() const;
    // Whether the image, the song and the three charts are installed with
    // their versions (a file the record does not name needs nothing).
    bool IsInstalledAll();

   private:
    std::shared_ptr<const MusicData> model_;
    struct Paths;
    std::shared_ptr<Paths> paths_;
    Paths& P();
  };
};

}  // namespace gn
