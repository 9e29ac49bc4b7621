#pragma once
// What the inventory's deck pager shows, read as a player sees it.

#include <cmath>

#include "engine/core/object.h"
#include "engine/host/input_script.h"
#include "features/card/inven_group_view.h"

namespace gn::integration {

// The deck page on screen: the pager's cell nearest the pager's centre.
inline InvenGroupItemView* ShownDeckPage() {
  auto* groupView = engine::Object::FindObjectOfType<InvenGroupView>();
  if (!groupView) return nullptr;
  const auto centre = engine::InputScript::ScreenCentre(*groupView->gameObject());
  InvenGroupItemView* best = nullptr;
  float nearest = 1e9f;
  for (InvenGroupItemView* item : engine::Object::FindObjectsOfType<InvenGroupItemView>()) {
    const auto at = engine::InputScript::ScreenCentre(*item->gameObject());
    if (!at || !centre) continue;
    const float d = std::abs(at->x - centre->x) + std::abs(at->y - centre->y);
    if (d < nearest) {
      nearest = d;
      best = item;
    }
  }
  return best;
}

}  // namespace gn::integration
