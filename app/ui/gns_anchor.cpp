#include "app/ui/gns_anchor.h"

namespace gn::Vintrebask {

GNSAnchor::Vec3 GNSAnchor::Position(AnchorPoint anchor, float offsetX, float offsetY, float w, float h, float s,
                                    Vec3 current) {
  if (w == 0 && h == 0) return current;
  float x = current.x, y = current.y;
  switch (anchor) {
    case AnchorPoint::Top: x = 0, y = h / 2; break;
    case AnchorPoint::Top_Left: x = -w / 2 + s / 2, y = h / 2; break;
    case AnchorPoint::Top_Right: x = w / 2 - s / 2, y = h / 2; break;
    case AnchorPoint::Left: x = -w / 2, y = 0; break;
    case AnchorPoint::Center: x = 0, y = 0; break;
    case AnchorPoint::Right: x = w / 2, y = 0; break;
    case AnchorPoint::Bottom_Left: x = -w / 2, y = -h / 2; break;
    case AnchorPoint::Bottom: x = 0, y = -h / 2; break;
    case AnchorPoint::Bottom_Right: x = w / 2, y = -h / 2; break;
  }
  return {x + offsetX, y + offsetY, 0};
}

}  // namespace gn::Vintrebask
