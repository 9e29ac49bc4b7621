#pragma once
// Pins an object to one of nine points of the screen plus an offset, whatever
// the device's aspect ratio. The screen's extent in layout units (1136 wide or
// 640 high) comes from the screen helper; the caller hands it in together with
// the safe area's left inset, and moves a button's hit rectangle to the result.

#include <cstdint>

namespace gn::Vintrebask {

class GNSAnchor {
 public:
  enum class AnchorPoint : int32_t {
    Top = 0, Top_Left = 1, Top_Right = 2, Left = 3, Center = 4, Right = 5, Bottom_Left = 6, Bottom = 7, Bottom_Right = 8
  };
  struct Vec3 {
    float x = 0, y = 0, z = 0;
  };

  // The object's local position for a screen extent (w, h) and the safe
  // area's left inset in pixels; `current` is kept for an extent of (0, 0)
  // and, before the offset, for values outside the table.
  static Vec3 Position(AnchorPoint anchor, float offsetX, float offsetY, float w, float h, float safeLeft, Vec3 current);

  // Places the object: its local position becomes Position(...).
  void Excute(float w, float h, float safeLeft) {
    localPosition = Position(anchorPosition, offsetX, offsetY, w, h, safeLeft, localPosition);
  }

  AnchorPoint anchorPosition = AnchorPoint::Center;
  float offsetX = 0, offsetY = 0;
  Vec3 localPosition;
};

}  // namespace gn::Vintrebask
