/*
 * Excute takes the screen extent and the safe area's left inset, lets Position turn them into a
 * local position, and then copies that spot to a button's hit rectangle.
 */
#include "app/ui/gns_anchor.h"

#include "app/sprite_ui/controls/ui_button.h"
#include "app/ui/kit/screen_helper.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"

namespace gn::Vintrebask {

engine::Vector3 GNSAnchor::Position(AnchorPoint anchor, engine::Vector2 offset, float w, float h, float s,
                                    engine::Vector3 current) {
  // An extent of zero returns the position untouched, without the offset and with its z kept.
  if (w == 0 && h == 0) return current;
  float x = current.x, y = current.y;
  switch (anchor) {
    case AnchorPoint::Top: x = 0, y = h / 2; break;
    // Just the two top corners move inward, by half the inset: an inset of 88 shifts them by 44.
    case AnchorPoint::Top_Left: x = -w / 2 + s / 2, y = h / 2; break;
    case AnchorPoint::Top_Right: x = w / 2 - s / 2, y = h / 2; break;
    case AnchorPoint::Left: x = -w / 2, y = 0; break;
    case AnchorPoint::Center: x = 0, y = 0; break;
    case AnchorPoint::Right: x = w / 2, y = 0; break;
    case AnchorPoint::Bottom_Left: x = -w / 2, y = -h / 2; break;
    case AnchorPoint::Bottom: x = 0, y = -h / 2; break;
    case AnchorPoint::Bottom_Right: x = w / 2, y = -h / 2; break;
  }
  return {x + offset.x, y + offset.y, 0};
}

void GNSAnchor::Excute() {
  if (!mTransform) mTransform = transform();
  engine::Transform* t = mTransform.get();
  const engine::Vector2 extent = Ext::Quarn3D::ScreenHelper::GetScreenPosition();
  t->SetLocalPosition(Position(anchorPosition, offset, extent.x, extent.y, engine::Screen::SafeArea().x,
                               t->localPosition()));
  if (auto* button = gameObject()->GetComponentInChildren<UIButtonCode>(true)) {
    // Read back after the move, so the rectangle gets the new place, offset included.
    const engine::Vector3 at = t->localPosition();
    button->SetRect(at.x, at.y);
  }
}

}  // namespace gn::Vintrebask
