#pragma once
// Lets a component that holds kit handles pass their references to the
// engine's reference visitor, so that a clone of a template points at its own
// objects. The handle's animation state is not a reference: rebinding the
// handle (UICache::Rebuild) fetches it again.

#include <array>
#include <vector>

#include "app/sprite_ui/sprites/ui_cache.h"
#include "engine/core/object.h"

namespace gn {

inline void VisitCache(engine::RefVisitor& v, com::vintrebask::project::krtx::UICache& c) {
  v(c.gameObject);
  v(c.transform);
  v(c.animation);
  v(c.sprite);
  v(c.texture);
  v(c.widget);
}

template <class Range>
void VisitCaches(engine::RefVisitor& v, Range& caches) {
  for (auto& c : caches) VisitCache(v, c);
}

}  // namespace gn
