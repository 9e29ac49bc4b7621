#include "play/loading/ingame_loading_view.h"

#include <algorithm>

namespace gn {

void IngameLoadingView::UpdateProgress(float progress) {
  const float value = std::clamp(progress, 0.0f, 1.0f);
  if (value <= progressPrev) return;
  progressPrev = value;
}

}  // namespace gn
