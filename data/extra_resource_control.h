#pragma once
// The extra images, videos and web pages that the master data names by code.
// Opening decides each entry's local file by its code and registers the
// media that must be downloaded: the videos of the scenes and the icons and
// banners. Rebuilt at each master-data opening; main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace gn {

enum class ExtraResourceCodes : int16_t {
  VIDEO_MAIN = 1,
  VIDEO_EASY = 2,
  VIDEO_NORMAL = 3,
  VIDEO_HARD = 4,
  VIDEO_NOVALEAGUE_LOBBY = 5,
  VIDEO_NOVALEAGUE_MUSIC = 6,
  VIDEO_ARENALEAGUE_LOBBY = 10,
  EMBLEM_ICON = 101,
  ICON_START = 201,
  EXIT_BANNER_IMAGE_KR = 908,
  EXIT_BANNER_IMAGE_US = 909,
  EXIT_BANNER_IMAGE_TW = 950,
  ICON_END = 1000,
  AUTO_SYNC = 1004,
  CUSTOMER_WEB_PAGE = 1101,
  FORGOT_PASSWORD_WEB_PAGE = 1102,
  FORGOT_PASSWORD_WEB_PAGE_TW = 9000,
};

// One extra resource: the record and its local file, decided by its code.
class ExtraResourceControlData {
 public:
  // Decides the entry's file by its code (see the control's opening).
  explicit ExtraResourceControlData(std::shared_ptr<const ExtraResourceData> model);

  int16_t Code() const { return model_->code; }
  const std::string& Url() const { return model_->url; }
  const std::string& VideoUrl() const { return model_->url; }
  const ExtraResourceData& model() const { return *model_; }
  // Whether the entry has a local file (an empty path counts).
  bool IsValid() const { return filePath.has_value(); }
  bool IsIcon() const { return model_->code >= 201 && model_->code < 1000; }

  // The texture download path of the file; none without a file. Made once.
  std::shared_ptr<WWWFile::DownloadPath> DownloadPath() const;
  // The text after "?" in the url. Made once.
  const std::string& VideoVer() const;
  // The video's file in the video folder. Made once.
  const std::string& VideoFile() const;
  // The video download path (shared). Made once.
  std::shared_ptr<WWWFile::DownloadPath> VideoDownloadPath() const;

  std::optional<std::string> filePath;

 private:
  std::shared_ptr<const ExtraResourceData> model_;
  mutable std::shared_ptr<WWWFile::DownloadPath> downloadPath_;
  mutable std::optional<std::string> videoVer_;
  mutable std::optional<std::string> videoFile_;
  mutable std::shared_ptr<WWWFile::DownloadPath> videoDownloadPath_;
};

// Open builds one entry per record in table order, registering the media
// that must be downloaded; Find answers none while closed or for a missing code.
class ExtraResourceControl : public TableControl<ExtraResourceControl, ExtraResourceData, ExtraResourceControlData> {
 public:
  using TableControl::Find;
  static const Data* Find(ExtraResourceCodes code) { return Find(static_cast<int16_t>(code)); }
  // The entry's texture download path; none while closed, for a missing code
  // or for an entry without a file.
  static std::shared_ptr<WWWFile::DownloadPath> FindPath(int16_t code);
  static std::shared_ptr<WWWFile::DownloadPath> FindPath(ExtraResourceCodes code) {
    return FindPath(static_cast<int16_t>(code));
  }
};

}  // namespace gn
