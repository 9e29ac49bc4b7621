/*
 * Watches the content's moves after a drag: OnEndDrag sets a flag, and each later position change
 * tests the velocity until it counts as stopped, then reports the normalized position. Clamping
 * comes last, just before the base class takes the position.
 */
#include "app/ui/kit/scroll_rect_ext.h"

#include <algorithm>
#include <cmath>

namespace gn::Ext::Quarn3D {

void ScrollRectExt::OnBeginDrag(engine::PointerEventData& data) {
  engine::ScrollRect::OnBeginDrag(data);
  if (OnBeginDragHandler) OnBeginDragHandler();
}

void ScrollRectExt::OnEndDrag(engine::PointerEventData& data) {
  engine::ScrollRect::OnEndDrag(data);
  isEndDrag = true;
}

bool ScrollRectExt::IsStopped(float velocity) {
  const float rounded = std::nearbyint(velocity);
  return rounded >= -1 && rounded <= 1;
}

void ScrollRectExt::SetContentAnchoredPosition(engine::Vector2 position) {
  if (isEndDrag) {
    float v = 0, a = 0;
    if (horizontal()) {
      v = velocity().x;
      a = horizontalNormalizedPosition();
    }
    // With both axes on, the vertical values replace the horizontal ones.
    if (vertical()) {
      v = velocity().y;
      a = verticalNormalizedPosition();
    }
    if (IsStopped(v)) {
      // Cleared before the handler runs, so a handler that moves the content is not called again.
      isEndDrag = false;
      if (OnEndVelocityHandler) OnEndVelocityHandler(a);
    }
  }
  if (useMaxClamped)
    position = {std::min(position.x, maxClampedPosition.x), std::min(position.y, maxClampedPosition.y)};
  if (useMinClamped)
    position = {std::max(position.x, minClampedPosition.x), std::max(position.y, minClampedPosition.y)};
  engine::ScrollRect::SetContentAnchoredPosition(position);
}

}  // namespace gn::Ext::Quarn3D
