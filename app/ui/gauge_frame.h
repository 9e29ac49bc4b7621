#pragma once
// A horizontal gauge: a bar filled to the value, a tail that rides on the
// bar's end and a decoration strip that follows the filled width. Its parts
// come from the screen's layout; the value drives the rest.

#include "app/ui/kit/canvas/ui_cache.h"
#include "app/ui/kit/managed_component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace gn {

class GaugeFrame : public engine::ComponentOf<GaugeFrame, Ext::Quarn3D::ManagedComponent> {
 public:
  using UICache = Ext::Quarn3D::UI::UICache;

  engine::Image* Background() const { return background.get(); }
  engine::Image* Bar() const { return bar.get(); }
  const UICache& Tail() const { return tail; }
  const UICache& DecorationCache() const { return decorationCache; }
  engine::Graphic* Decoration() const { return decoration.get(); }
  float DecorationPaddingStart() const { return decorationPaddingStart; }
  float DecorationPaddingLast() const { return decorationPaddingLast; }
  bool IsAutoWidth() const { return isAutoWidth; }
  float MaxWidth() const { return maxWidth; }
  float Value() const { return value; }
  // Clamped to 0..1 (not-a-number reads 0); a change redraws the gauge.
  void SetValue(float v);
  float Width() const { return width; }
  // Sets the width and derives the value, without redrawing.
  void SetWidth(float w);
  bool IsActiveTail() const { return isActiveTail; }
  void SetIsActiveTail(bool on);
  bool IsActiveDecoration() const { return isActiveDecoration; }
  void SetIsActiveDecoration(bool on);
  void UpdateGauge();
  void UpdateTail();
  void UpdateDeco();

  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Image> background;
  engine::Ref<engine::Image> bar;
  UICache tail;
  UICache decorationCache;
  engine::Ref<engine::Graphic> decoration;
  float decorationPaddingStart = 0, decorationPaddingLast = 0;
  bool isAutoWidth = true;
  float maxWidth = 100;
  float width = 100;
  float value = 1;
  bool isActiveTail = false;
  bool isActiveDecoration = false;
};

}  // namespace gn
