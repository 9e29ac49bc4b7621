#pragma once
// Masks cut what is drawn below them (and where touches reach) to their rect.
// RectMask2D clips its children to its rect. Mask does the same, the shape
// being its rect (not the alpha of its image); with showMaskGraphic false its
// own graphic is not drawn, though it still takes touches.

#include "engine/core/change_count.h"
#include "engine/core/component.h"

namespace engine {

class RectMask2D : public ComponentOf<RectMask2D> {};

class Mask : public ComponentOf<Mask> {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool v) { ChangeCount::Assign(showMaskGraphic_, v); }

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
