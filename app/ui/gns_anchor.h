#pragma once
// Pins its object to one of nine points of the screen plus an offset, whatever
// the device's aspect ratio, and keeps the hit rectangle of a sprite-kit
// button on or below the object on the pinned spot. It places the object when
// it wakes and whenever the screen changes.

#include <cstdint>

#include "app/shell/resolution_checker.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace gn::Vintrebask {

class GNSAnchor : public engine::ComponentOf<GNSAnchor, EditorResolutionChecker> {
 public:
  enum class AnchorPoint : int32_t {
    Top = 0, Top_Left = 1, Top_Right = 2, Left = 3, Center = 4, Right = 5, Bottom_Left = 6, Bottom = 7, Bottom_Right = 8
  };

  // The local position for a screen extent (w, h) in layout units and the
  // safe area's left inset in pixels; `current` is kept for an extent of
  // (0, 0) and, before the offset, for values outside the table.
  static engine::Vector3 Position(AnchorPoint anchor, engine::Vector2 offset, float w, float h, float safeLeft,
                                  engine::Vector3 current);

  // Places the object, then moves a button's hit rectangle to it.
  void Excute();

  void Awake() override { Excute(); }
  void OnScreenChanged() override { Excute(); }
  void VisitRefs(engine::RefVisitor& v) override { v(mTransform); }

  AnchorPoint anchorPosition = AnchorPoint::Center;
  engine::Vector2 offset;
  engine::Ref<engine::Transform> mTransform;
};

}  // namespace gn::Vintrebask
