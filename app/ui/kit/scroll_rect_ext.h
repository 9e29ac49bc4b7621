#pragma once
// A scroll area that clamps its content position and reports, once per drag,
// the moment the flick has slowed to a standstill.

#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace gn::Ext::Quarn3D {

class ScrollRectExt : public engine::ComponentOf<ScrollRectExt, engine::ScrollRect> {
 public:
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  bool IsEndDrag() const { return isEndDrag; }

  // The flick has ended when its velocity rounds (halves to even) to -1, 0 or 1.
  static bool IsStopped(float velocity);

  bool useMinClamped = false;
  engine::Vector2 minClampedPosition;
  bool useMaxClamped = false;
  engine::Vector2 maxClampedPosition;
  std::function<void()> OnBeginDragHandler;
  std::function<void(float)> OnEndVelocityHandler;

 protected:
  void SetContentAnchoredPosition(engine::Vector2 position) override;

 private:
  bool isEndDrag = false;
};

}  // namespace gn::Ext::Quarn3D
