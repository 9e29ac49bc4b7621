#include "features/select_music/music_control.h"

#include <functional>
#include <optional>

#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/locale_control.h"

namespace gn {
namespace {

using PathPtr = MusicControl::Data::PathPtr;
using Maker = std::function<WWWFile::DownloadPath(const std::string& url, const std::string& name)>;

// The song's files lie in the sound and chart folders under the song's code,
// named as the loader's file-name family names them.
FolderBuilder& SoundFolder() {
  static FolderBuilder folder;
  folder.Assign(AssetControl::PATH_FOLDER_SOUND());
  return folder;
}
FolderBuilder& QsvFolder() {
  static FolderBuilder folder;
  folder.Assign(AssetControl::PATH_FOLDER_QSV());
  return folder;
}

const PathPtr& Lazy(std::optional<PathPtr>& slot, const std::string& url, int16_t code, const Maker& make) {
  if (!slot) slot = url.empty() ? nullptr : std::make_shared<WWWFile::DownloadPath>(make(url, std::to_string(code)));
  return *slot;
}

}  // namespace

struct MusicControl::Data::Paths {
  std::optional<PathPtr> image, sound, easy, normal, hard, album;
};

MusicControl::Data::Data(std::shared_ptr<const MusicData> model) : model_(std::move(model)) {}

MusicControl::Data::Paths& MusicControl::Data::P() {
  if (!paths_) paths_ = std::make_shared<Paths>();
  return *paths_;
}

const PathPtr& MusicControl::Data::ImagePath() {
  return Lazy(P().image, model_->image, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToImagePath(url, AssetPathControl::PATH_FOLDER_IMAGE_MUSIC(), name);
  });
}
const PathPtr& MusicControl::Data::AlbumImagePath() {
  return Lazy(P().album, model_->image, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToImagePath(url, AssetPathControl::PATH_FOLDER_IMAGE_ALBUM(), name);
  });
}
const PathPtr& MusicControl::Data::SoundDownloadPath() {
  return Lazy(P().sound, model_->sound, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToSoundPath(url, SoundFolder(), name);
  });
}
const PathPtr& MusicControl::Data::QsvDownloadPathEasy() {
  return Lazy(P().easy, model_->qsvEasy, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToQsvPath(url, QsvFolder(), name, "_4");
  });
}
const PathPtr& MusicControl::Data::QsvDownloadPathNormal() {
  return Lazy(P().normal, model_->qsvNormal, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToQsvPath(url, QsvFolder(), name, "_7");
  });
}
const PathPtr& MusicControl::Data::QsvDownloadPathHard() {
  return Lazy(P().hard, model_->qsvHard, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToQsvPath(url, QsvFolder(), name, "_13");
  });
}

std::string MusicControl::Data::DisplayGroupName() const {
  return LocaleControl::GetString(model_->localeDisplayGroupName);
}
std::string MusicControl::Data::MusicName() const { return LocaleControl::GetString(model_->localeName); }

bool MusicControl::Data::IsInstalledAll() {
  for (const PathPtr* path : {&ImagePath(), &SoundDownloadPath(), &QsvDownloadPathEasy(), &QsvDownloadPathNormal(),
                              &QsvDownloadPathHard()}) {
    if (*path && !WWWFile::DownloadPathExists(path->get())) return false;
  }
  return true;
}

}  // namespace gn
