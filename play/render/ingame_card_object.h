#pragma once
// One card image of the play screen: the card picture, its tier frame (or the
// empty frame when the place holds no card), its stars or the royal tier's
// star count, and the royal glow. The renderer keeps three of them (front,
// rear and spare card); the pictures and frames come from its card atlas.

#include <cstdint>
#include <vector>

#include "app/sprite_ui/sprites/ui_cache.h"
#include "app/sprite_ui/sprites/ui_number.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gn {

class IngameRendererHud;

class IngameCardObject : public engine::ComponentOf<IngameCardObject> {
 public:
  using UICache = com::vintrebask::project::krtx::UICache;

  // The picture's scale when the place holds a card.
  static constexpr engine::Vector3 DefaultSize{85, 120, 1};
  // The tier without a card and the royal tier.
  static constexpr int32_t kNoCardTier = -1;
  static constexpr int32_t kRoyalTier = 4;

  UICache Parent;
  UICache Fill;
  UICache Tier;
  UICache TierEmpty;
  UICache StarBase;
  std::vector<UICache> Stars;
  engine::Ref<UINumber> StarCount;
  UICache Glow;

  // Binds the handles: root and picture shown, frames and glow hidden.
  void Rebuild();
  // Shows card `cardNumber` of the renderer's card atlas with its tier look;
  // tier -1 is an empty place. A card number or star count outside the
  // renderer's lists shows no picture or only the stars there are.
  void Refresh(const IngameRendererHud& renderer, int32_t cardNumber, int32_t cardTier, int32_t starCount);
  void HideTiers();

  void VisitRefs(engine::RefVisitor& v) override;
};

}  // namespace gn
