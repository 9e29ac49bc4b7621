#pragma once
// The music selection controllers (standard and nova league). For now: the
// song preview's stop and play that suspend and resume use.

#include "app/shell/scene.h"

namespace gn {

class SelectMusicScene : public Scene {
 public:
  void StopPreview() { previewPlaying_ = false; }
  void PlayPreview() { previewPlaying_ = true; }
  bool IsPreviewPlaying() const { return previewPlaying_; }

 private:
  bool previewPlaying_ = false;
};

class SelectMusicNovaScene : public SelectMusicScene {};

}  // namespace gn
