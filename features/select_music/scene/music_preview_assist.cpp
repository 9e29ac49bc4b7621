/*
 * Turns a catalogue song into the address of its installed preview file, plays it through
 * BgmPlayer and keeps the play id, on which fade, pause and resume then work. Switching songs and
 * finishing a fade both go through StopPreview, which resets the held state.
 * StopPreviewWithFadeOut only records the start of a fade; the volume moves when
 * UpdateStopPreviewVolume is called.
 */
#include "features/select_music/scene/music_preview_assist.h"

#include "engine/time/time.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "native/audio/bgm_player.h"
#include "native/audio/tune_weave_cs.h"
#include "play/session/game_control.h"

namespace gn {

void MusicPreviewAssist::PlayPreview(const MusicControl::Data* musicData) {
  // Stored before the checks, so a null song makes the replay do nothing while a sound already
  // playing goes on.
  musicData_ = musicData;
  if (!musicData) return;
  if (musicData->Code() == previewMusicCode_) return;
  StopPreview();
  previewMusicCode_ = musicData->Code();
  const auto& path = musicData->SoundPreviewDownloadPath();
  previewPath_ = WWWFile::DownloadPath::GetFileInstalledUri(path.get(), true).value_or("");
  isStopPreviewWithFadeOut_ = false;
  TuneWeaveCS* sound =
      previewPath_.empty() ? nullptr : BgmPlayer::Play(previewPath_, true, 1.0f, true, false, true);
  if (sound && sound->Handle >= 0) {
    previewHandle_ = sound->Handle;
    return;
  }
  // The song stays held, so choosing it again does not retry.
  Ext::DebugX::LogWarning(Format("MusicPreviewAssist: no preview of song {0} ({1})", previewMusicCode_, previewPath_));
}

void MusicPreviewAssist::PlayPreview() {
  if (musicData_) PlayPreview(musicData_);
}

void MusicPreviewAssist::StopPreview() {
  if (!previewHandle_) return;
  BgmPlayer::Stop(previewPath_);
  BgmPlayer::ClearPreviewPath();
  // With a song still selected the entry is kept, so PlayPreview() can start it again after the
  // stop.
  if (GameControl::SelectedMusicCode() == -1) musicData_ = nullptr;
  previewHandle_.reset();
  previewMusicCode_ = -1;
  previewPath_.clear();
  isStopPreviewWithFadeOut_ = false;
}

void MusicPreviewAssist::StopPreviewWithFadeOut(float length) {
  if (!previewHandle_) return;
  isStopPreviewWithFadeOut_ = true;
  stopPreviewWithFadeOutStartSec_ = engine::Time::time();
  stopPreviewWithFadeOutLengthSec_ = length;
  // The fade starts from the current volume, so a second call during a fade does not jump back to
  // full.
  stopPreviewWithFadeOutStartVolume_ = TuneWeaveCS::GetVolume(*previewHandle_);
  if (stopPreviewWithFadeOutStartVolume_ <= 0) StopPreview();
}

void MusicPreviewAssist::UpdateStopPreviewVolume() {
  if (!isStopPreviewWithFadeOut_ || !previewHandle_) return;
  const float elapsed = engine::Time::time() - stopPreviewWithFadeOutStartSec_;
  // A length of 0 or less ends the fade at once.
  const float t = stopPreviewWithFadeOutLengthSec_ > 0 ? elapsed / stopPreviewWithFadeOutLengthSec_ : 1.0f;
  if (t >= 1) {
    StopPreview();
    return;
  }
  // From volume 1 over 0.7 s, 0.35 s gives t = 0.5 and volume 0.5.
  TuneWeaveCS::SetVolume(*previewHandle_, (1 - t) * stopPreviewWithFadeOutStartVolume_);
}

void MusicPreviewAssist::PausePreview() {
  if (previewHandle_) TuneWeaveCS::Pause(*previewHandle_);
}

void MusicPreviewAssist::ResumePreview() {
  if (previewHandle_) TuneWeaveCS::Resume(*previewHandle_);
}

bool MusicPreviewAssist::IsPlayingPreview(const MusicControl::Data* musicData) const {
  return !musicData || musicData->Code() == previewMusicCode_;
}

}  // namespace gn
