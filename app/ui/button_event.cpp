/*
 * Applies the caller's label, price and pictures to one event button. Refresh sets the sparkle and
 * top effect from its flag on each call, so the looks can be switched in either order.
 */
#include "app/ui/button_event.h"

#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/kit/canvas/ui_extension.h"
#include "engine/core/game_object.h"

namespace gn {

void ButtonEvent::Refresh(std::string_view text, const std::shared_ptr<engine::Sprite>& sprite, bool isRatingup) {
  button.SetText(text);
  for (auto& box : boxs)
    if (box) box->SetSprite(sprite);
  // Sparkle, top picture and its pictures are required parts; a missing one is skipped.
  if (sparkle) sparkle->gameObject()->SetActive(isRatingup);
  if (effectTop && effectSprites)
    Ext::Quarn3D::UI::UIExtension::TrySetSprite(effectTop.get(), effectSprites->GetSpriteCache(isRatingup ? 1 : 0));
}

void ButtonEvent::RefreshPrice(std::string_view text) { button.SetPrice(text); }

void ButtonEvent::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  Ext::Quarn3D::UI::VisitCacheRefs(v, button);
  v(boxs);
  v(effectTop, sparkle, effectSprites);
}

}  // namespace gn
