/*
 * Sets the parts of a card image for one card: Refresh first returns every optional part to
 * hidden, then shows the look its tier calls for. Rebuild has to run before it, as it binds the
 * sprites and transforms that Refresh writes through. The pictures come from the renderer's lists,
 * by card number or tier.
 */
#include "play/render/ingame_card_object.h"

#include "play/render/ingame_renderer_hud.h"
#include "play/render/ui_cache_refs.h"

namespace gn {

namespace {

void Show(IngameCardObject::UICache& c, bool on) { SetActiveIfDifferent(c.gameObject.get(), on); }

// The sprite of a list at an index, none outside it.
UIAtlas::SpritePtr At(const IngameRendererHud::SpriteList& list, int32_t idx) {
  return idx >= 0 && idx < list.Count() ? list[idx] : nullptr;
}

}  // namespace

void IngameCardObject::Rebuild() {
  Parent.Rebuild(true);
  Fill.Rebuild(true);
  Tier.Rebuild(false);
  TierEmpty.Rebuild(false);
  Glow.Rebuild(false);
  // The stars are bound too, hidden until a card shows them.
  StarBase.Rebuild(false);
  for (UICache& star : Stars) star.Rebuild(false);
}

void IngameCardObject::HideTiers() {
  Show(Tier, false);
  Show(TierEmpty, false);
  Show(Glow, false);
}

void IngameCardObject::Refresh(const IngameRendererHud& renderer, int32_t n, int32_t tier, int32_t stars) {
  HideTiers();
  if (Fill.sprite) Fill.sprite->SetSprite(At(renderer.CardAtlasSprites, n));
  if (Fill.transform) Fill.transform->SetLocalPosition({0, 0, 0});
  Show(StarBase, false);
  for (UICache& star : Stars) Show(star, false);
  if (StarCount) SetActiveIfDifferent(StarCount->gameObject(), false);

  if (tier == kNoCardTier) {
    // The empty look takes over the scale set on TierEmpty, so picture and empty frame match; the
    // early return leaves stars and glow hidden.
    if (Fill.transform && TierEmpty.transform) Fill.transform->SetLocalScale(TierEmpty.transform->localScale());
    Show(TierEmpty, true);
    return;
  }
  if (Fill.transform) Fill.transform->SetLocalScale(DefaultSize);
  if (Tier.sprite) {
    Tier.sprite->SetSprite(At(renderer.TierAtlasSprites, n));
    // Sized after the sprite is set, because frames differ in pixel size, 40x30 and 44x32 for
    // example.
    Tier.sprite->MakePixelPerfect();
  }
  Show(Tier, true);
  if (tier == kRoyalTier) {
    if (StarCount) {
      SetActiveIfDifferent(StarCount->gameObject(), true);
      // A negative count would wrap to a huge unsigned number, so it shows as 0.
      StarCount->SetValue(static_cast<uint32_t>(stars < 0 ? 0 : stars));
    }
  } else {
    Show(StarBase, true);
    const UIAtlas::SpritePtr starSprite =
        tier >= 0 && tier < IngameRendererHud::kTierCount ? renderer.CardStarSprites[static_cast<size_t>(tier)]
                                                          : nullptr;
    // Nine stars on a card with five star objects light five; a negative count lights none.
    for (int32_t k = 0; k < stars && k < static_cast<int32_t>(Stars.size()); ++k) {
      UICache& star = Stars[static_cast<size_t>(k)];
      Show(star, true);
      if (star.sprite) star.sprite->SetSprite(starSprite);
    }
  }
  Show(Glow, tier > 3);
}

void IngameCardObject::VisitRefs(engine::RefVisitor& v) {
  for (UICache* c : {&Parent, &Fill, &Tier, &TierEmpty, &StarBase, &Glow}) VisitCache(v, *c);
  VisitCaches(v, Stars);
  v(StarCount);
}

}  // namespace gn
