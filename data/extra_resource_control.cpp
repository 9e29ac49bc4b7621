/*
 * Turns each extra-resource record into an entry whose code alone picks its local file: a video,
 * the auto-sync image, an icon or banner, or none. Building an entry also registers media: videos
 * and icons go on the download list from the constructor, while the other paths are made on first
 * request. FindPath joins the code look-up to the entry's texture path.
 */
#include "data/extra_resource_control.h"

#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "foundation/uri_helpers.h"
#include "native/video/video_control.h"

namespace gn {
namespace {

// Code 1 lies outside, so the main video gets no file and no registration.
bool IsVideo(int16_t code) { return code >= 2 && code <= 10; }
bool IsIconOrBanner(int16_t code) { return code >= 201 && code <= 999; }

}  // namespace

ExtraResourceControlData::ExtraResourceControlData(std::shared_ptr<const ExtraResourceData> model)
    : model_(std::move(model)) {
  const int16_t code = model_->code;
  if (IsVideo(code)) {
    filePath = AssetPathControl::VIDEO_PATHS(code);
    auto path = VideoDownloadPath();
    MediaDownload::AddDownloadPath(path);
    // An installed file replaces the control's own uri for this code; without one, that uri stays.
    if (VideoControl* video = VideoControl::Instance()) {
      if (auto uri = WWWFile::DownloadPath::GetFileInstalledUri(path.get(), true)) video->ReplaceUri(code, *uri);
    }
  } else if (code == static_cast<int16_t>(ExtraResourceCodes::AUTO_SYNC)) {
    filePath = AssetPathControl::PATH_FOLDER_AUTO_SYNC();
  } else if (IsIconOrBanner(code)) {
    FolderBuilder& folder = AssetPathControl::PATH_FOLDER_IMAGE_ICON();
    filePath = folder.ToString();
    // The image is named by its code, so 205 is stored under "205" whatever the url calls it.
    downloadPath_ = std::make_shared<WWWFile::DownloadPath>(
        AssetPathControl::ToImagePath(model_->url, folder, std::to_string(code)));
    MediaDownload::AddDownloadPath(downloadPath_);
  }
}

std::shared_ptr<WWWFile::DownloadPath> ExtraResourceControlData::DownloadPath() const {
  // An empty filePath string passes this check; only an unset one gives null.
  if (!filePath) return nullptr;
  if (!downloadPath_) {
    downloadPath_ = std::make_shared<WWWFile::DownloadPath>(
        WWWFile::TYPE::Texture, model_->url, *filePath, Ext::String::UriQuery::ExtractQueryText(model_->url), true);
  }
  return downloadPath_;
}

const std::string& ExtraResourceControlData::VideoVer() const {
  // A url without "?" stores an empty string, which still counts as made.
  if (!videoVer_) videoVer_ = Ext::String::UriQuery::ExtractQueryText(model_->url).value_or(std::string());
  return *videoVer_;
}

const std::string& ExtraResourceControlData::VideoFile() const {
  if (!videoFile_) videoFile_ = AssetControl::MakeVideoFilePath(model_->code);
  return *videoFile_;
}

std::shared_ptr<WWWFile::DownloadPath> ExtraResourceControlData::VideoDownloadPath() const {
  if (!videoDownloadPath_) {
    videoDownloadPath_ =
        std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Video, model_->url, VideoFile(), VideoVer(), true);
  }
  return videoDownloadPath_;
}

std::shared_ptr<WWWFile::DownloadPath> ExtraResourceControl::FindPath(int16_t code) {
  const Data* data = Find(code);
  return data ? data->DownloadPath() : nullptr;
}

}  // namespace gn
