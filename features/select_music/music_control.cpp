#include "features/select_music/music_control.h"

#include <string>

#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/cdn/urls_control.h"
#include "foundation/uri_helpers.h"

namespace gn {
namespace {

int32_t& ShownSongs() {
  static int32_t count = 0;
  return count;
}

}  // namespace

MusicControlData::MusicControlData(std::shared_ptr<MusicData> record) : TableData(std::move(record)) {
  const std::string code = std::to_string(model->code);
  AlbumImagePath = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->album, AssetPathControl::PATH_FOLDER_IMAGE_ALBUM(), code));
  std::string url = URLsControl::FindUrl(model->previewSound).value_or(std::string());
  std::optional<std::string> version = Ext::String::UriQuery::ExtractQueryText(url);
  SoundPreviewDownloadPath = std::make_shared<WWWFile::DownloadPath>(
      WWWFile::TYPE::Bytes, std::move(url), AssetControl::MakeSoundPreviewFilePath(model->code), std::move(version),
      true);
}

void MusicControl::Open() {
  TableControl::Open();
  for (const Data& song : List()) {
    MediaDownload::AddDownloadPath(song.AlbumImagePath);
    MediaDownload::AddDownloadPath(song.SoundPreviewDownloadPath);
    if (!song.model->isHidden) ++ShownSongs();
  }
}

void MusicControl::Close() {
  TableControl::Close();
  ShownSongs() = 0;
}

int32_t MusicControl::MusicCount() { return ShownSongs(); }

}  // namespace gn
