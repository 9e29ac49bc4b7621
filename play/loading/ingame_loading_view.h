#pragma once
// The screen of the play's loading: its layouts, the song header, the record
// panels, the mission box and the progress gauge.

#include "app/ui/view.h"

namespace gn {

class IngameLoadingView : public engine::ComponentOf<IngameLoadingView, SceneView> {
 public:
  // Shows the progress, clamped to 0..1; the gauge never moves back.
  void UpdateProgress(float progress);
  float ShownProgress() const { return progressPrev; }

 private:
  float progressPrev = 0.0f;
};

}  // namespace gn
