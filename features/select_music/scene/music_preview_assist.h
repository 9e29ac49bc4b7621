#pragma once
// The song preview of the music selection: plays a song's preview file as
// the background music, keeps the song so that choosing it again leaves its
// preview undisturbed, stops it, and fades it out linearly over a given time
// on the engine clock. One per music selection scene. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "features/select_music/catalogue/music_control.h"

namespace gn {

class MusicPreviewAssist {
 public:
  MusicPreviewAssist() = default;
  MusicPreviewAssist(const MusicPreviewAssist&) = delete;
  MusicPreviewAssist& operator=(const MusicPreviewAssist&) = delete;
  ~MusicPreviewAssist() { StopPreview(); }

  // Plays the song's preview from its start, unless that song's preview is
  // already held (playing or fading). Remembers the song, none included.
  void PlayPreview(const MusicControl::Data* musicData);
  // The song last asked for again (the return from the background).
  void PlayPreview();
  void StopPreview();
  void StopPreviewWithFadeOut(float length);
  // Advances a running fade; called every frame.
  void UpdateStopPreviewVolume();
  void PausePreview();
  void ResumePreview();
  // True for the held song, and with no song given.
  bool IsPlayingPreview(const MusicControl::Data* musicData) const;

  int16_t PreviewMusicCode() const { return previewMusicCode_; }
  const std::string& PreviewPath() const { return previewPath_; }
  // The play id of the held sound in the audio engine; none when nothing plays.
  std::optional<int32_t> PreviewHandle() const { return previewHandle_; }
  bool IsStopPreviewWithFadeOut() const { return isStopPreviewWithFadeOut_; }

 private:
  int16_t previewMusicCode_ = -1;
  std::string previewPath_;
  // Kept as the engine's play id rather than the player's sound object, which
  // the player's sweep may drop once the track ends.
  std::optional<int32_t> previewHandle_;
  bool isStopPreviewWithFadeOut_ = false;
  float stopPreviewWithFadeOutStartSec_ = 0;
  float stopPreviewWithFadeOutLengthSec_ = 0;
  float stopPreviewWithFadeOutStartVolume_ = 0;
  // The catalogue's entry; the catalogue outlives the scene that owns this.
  const MusicControl::Data* musicData_ = nullptr;
};

}  // namespace gn
