/*
 * The value, from 0 to 1, and the width, in layout units, describe the same fill, and the setters
 * keep them in step through maxWidth. SetValue redraws the bar, tail and decoration through
 * UpdateGauge, while the two switches redraw just their own part. Parts that are not set are
 * skipped.
 */
#include "app/ui/gauge_frame.h"

#include <cmath>

#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/kit/canvas/ui_extension.h"
#include "engine/core/game_object.h"

namespace gn {

namespace {

// Gives null for a null graphic, for one that is not an image and for an image of another type, so
// callers need one check before setting the fill.
engine::Image* FilledImage(engine::Graphic* g) {
  auto* image = dynamic_cast<engine::Image*>(g);
  return image && image->type() == engine::ImageType::Filled ? image : nullptr;
}

void SwitchTo(engine::GameObject* go, bool on) {
  if (go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void GaugeFrame::SetValue(float v) {
  // Not-a-number needs its own test: it fails both range comparisons and would be stored as it is.
  v = std::isnan(v) ? 0.0f : v < 0 ? 0.0f : v > 1 ? 1.0f : v;
  // An unchanged value draws nothing, so after SetWidth or a direct change of the fields
  // UpdateGauge has to be called to show them.
  if (v == value) return;
  width = v * maxWidth;
  value = v;
  UpdateGauge();
}

void GaugeFrame::SetWidth(float w) {
  width = w;
  value = maxWidth != 0 ? w / maxWidth : 0;
}

void GaugeFrame::SetIsActiveTail(bool on) {
  if (on == isActiveTail) return;
  isActiveTail = on;
  UpdateTail();
}

void GaugeFrame::SetIsActiveDecoration(bool on) {
  if (on == isActiveDecoration) return;
  isActiveDecoration = on;
  UpdateDeco();
}

void GaugeFrame::UpdateGauge() {
  if (engine::Image* filled = FilledImage(bar.get())) filled->SetFillAmount(value);
  UpdateTail();
  UpdateDeco();
}

void GaugeFrame::UpdateTail() {
  if (!UICache::IsValid(&tail) || !tail.transform) return;
  if (isActiveTail && value > 0 && value < 1) {
    const float barX = bar ? bar->transform()->localPosition().x : 0;
    const engine::Vector3 at = tail.transform->localPosition();
    // With the bar at x 5, a maxWidth of 200 and a value of 0.25, the tail lands at 5 + 50 = 55;
    // its own y and z are kept.
    tail.transform->SetLocalPosition({barX + width, at.y, at.z});
    SwitchTo(tail.gameObject.get(), true);
  } else {
    SwitchTo(tail.gameObject.get(), false);
  }
}

void GaugeFrame::UpdateDeco() {
  // The strip is moved through its handle; a strip without one is left alone.
  if (!decoration || !UICache::IsValid(&decorationCache)) return;
  if (isActiveDecoration && value > 0) {
    if (engine::Image* filled = FilledImage(decoration.get())) filled->SetFillAmount(value);
    // The end padding counts at exactly 1: with paddings of 4 and 6 and a width of 200 the strip
    // is 210 wide when full and 104 at half.
    Ext::Quarn3D::UI::UIExtension::SetWidth(decorationCache.rectTransform.get(),
                                            decorationPaddingStart + width + (value == 1 ? decorationPaddingLast : 0));
    SwitchTo(decorationCache.gameObject.get(), true);
  } else {
    SwitchTo(decorationCache.gameObject.get(), false);
  }
}

void GaugeFrame::VisitRefs(engine::RefVisitor& v) {
  v(background, bar, decoration);
  Ext::Quarn3D::UI::VisitCacheRefs(v, tail);
  Ext::Quarn3D::UI::VisitCacheRefs(v, decorationCache);
}

}  // namespace gn
