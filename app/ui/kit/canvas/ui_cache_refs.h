#pragma once
// Lists the engine references held in canvas handles, for the components that
// keep handles as fields (their VisitRefs remaps them into instantiated copies).

#include "app/ui/kit/canvas/ui_cache.h"

namespace gn::Ext::Quarn3D::UI {

inline void VisitCacheRefs(engine::RefVisitor& v, UICache& c) {
  v(c.gameObject, c.transform, c.animation, c.graphic, c.rectTransform);
  // The default state belongs to the original's animation: a copy looks its own up on use.
  c.defaultAnimState.reset();
  c.defaultAnimStateGet = false;
}

inline void VisitCacheRefs(engine::RefVisitor& v, ButtonCache& c) {
  VisitCacheRefs(v, static_cast<UICache&>(c));
  v(c.button, c.box, c.disabled, c.label, c.priceBox, c.priceLabel, c.sweep);
}

}  // namespace gn::Ext::Quarn3D::UI
