/*
 * Builds each hidden game's loading-picture path and queues the files the games need. Open fills
 * its own table first, then looks songs up in MusicControl, which must already be open.
 */
#include "features/select_music/hidden_game_control.h"

#include <set>
#include <string>

#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "features/select_music/music_control.h"

namespace gn {

HiddenGameControlData::HiddenGameControlData(std::shared_ptr<HiddenGameData> record) : TableData(std::move(record)) {
  LoadingImagePath = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
      model->loadingImage, AssetPathControl::PATH_FOLDER_IMAGE_HIDDEN(), std::to_string(model->code)));
}

void HiddenGameControl::Open() {
  TableControl::Open();
  std::set<int16_t> songs;
  for (const Data& game : List()) {
    MediaDownload::AddDownloadPath(game.LoadingImagePath);
    // The loading picture is queued above this check, so a repeated song still gets one for each
    // game.
    if (!songs.insert(game.model->musicCode).second) continue;  // the song's first game decides
    const MusicControl::Data* song = MusicControl::GetData(game.model->musicCode);
    if (!song) continue;
    MediaDownload::AddDownloadPath(song->ImagePath());
    MediaDownload::AddDownloadPath(song->SoundDownloadPath());
    const auto& forced = game.model->forceDifficult;
    // With nothing forced, three charts are queued; with HARD forced, the first two tests fail and
    // just the hard chart is queued.
    if (!forced || *forced == Difficult::EASY) MediaDownload::AddDownloadPath(song->QsvDownloadPathEasy());
    if (!forced || *forced == Difficult::NORMAL) MediaDownload::AddDownloadPath(song->QsvDownloadPathNormal());
    if (!forced || *forced == Difficult::HARD) MediaDownload::AddDownloadPath(song->QsvDownloadPathHard());
  }
}

}  // namespace gn
