/*
 * Builds a song's download paths from its record, looks up its localized names and counts the
 * songs that are not hidden. The constructor makes the paths: pictures through AssetPathControl,
 * sounds and charts through SharedPath. IsInstalledAll later tests those same path objects. Open
 * adds to the count and Close zeroes it, so a Close belongs between two openings.
 */
#include "features/select_music/music_control.h"

#include <string>

#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "foundation/uri_helpers.h"

namespace gn {
namespace {

// A function-local static is initialized on the first call, so the count is ready whichever caller
// comes first.
int32_t& ShownSongs() {
  static int32_t count = 0;
  return count;
}

}  // namespace

namespace {

// A shared path of a file named by the record: its url resolved through the
// URL table, its version the url's query text.
std::shared_ptr<WWWFile::DownloadPath> SharedPath(const std::string& recordUrl, std::string filePath) {
  // A URL the table cannot resolve becomes an empty string, and a path object is still made.
  std::string url = URLsControl::FindUrl(recordUrl).value_or(std::string());
  // The version has to be read here, before url is moved into the path.
  std::optional<std::string> version = Ext::String::UriQuery::ExtractQueryText(url);
  return std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Bytes, std::move(url), std::move(filePath),
                                                 std::move(version), true);
}

// A built-in file counts as installed without a look at the downloaded ones.
bool IsInstalled(const std::shared_ptr<WWWFile::DownloadPath>& path) {
  return WWWFile_DownloadPathExternalInterface::IsBuiltIn(path.get()) || WWWFile::DownloadPathExists(path.get());
}

}  // namespace

MusicControlData::MusicControlData(std::shared_ptr<MusicData> record) : TableData(std::move(record)) {
  const int16_t c = model->code;
  const std::string code = std::to_string(c);
  ImagePath = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->image, AssetPathControl::PATH_FOLDER_IMAGE_MUSIC(), code));
  AlbumImagePath = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->album, AssetPathControl::PATH_FOLDER_IMAGE_ALBUM(), code));
  SoundDownloadPath = SharedPath(model->sound, AssetControl::MakeSoundFilePath(c));
  SoundPreviewDownloadPath = SharedPath(model->previewSound, AssetControl::MakeSoundPreviewFilePath(c));
  QsvDownloadPathEasy = SharedPath(model->qsvEasy, AssetControl::MakeQsvEasyFilePath(c));
  QsvDownloadPathNormal = SharedPath(model->qsvNormal, AssetControl::MakeQsvNormalFilePath(c));
  QsvDownloadPathHard = SharedPath(model->qsvHard, AssetControl::MakeQsvHardFilePath(c));
}

std::string MusicControlData::MusicName() const { return LocaleControl::GetString(model->localeName); }
std::string MusicControlData::DisplayGroupName() const {
  return LocaleControl::GetString(model->localeDisplayGroupName);
}

bool MusicControlData::IsInstalledAll() const {
  // The album picture and the preview are left out, so this can be true while either is still
  // missing.
  return IsInstalled(ImagePath) && IsInstalled(SoundDownloadPath) && IsInstalled(QsvDownloadPathEasy) &&
         IsInstalled(QsvDownloadPathNormal) && IsInstalled(QsvDownloadPathHard);
}

void MusicControl::Open() {
  // The table must be filled before List() is walked for the count.
  TableControl::Open();
  for (const Data& song : List())
    if (!song.model->isHidden) ++ShownSongs();
}

void MusicControl::Close() {
  TableControl::Close();
  ShownSongs() = 0;
}

int32_t MusicControl::MusicCount() { return ShownSongs(); }

}  // namespace gn
