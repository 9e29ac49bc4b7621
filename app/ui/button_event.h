#pragma once
// The event button of the card intensify screens: a button with a label and a
// price, a row of box pictures, a sparkle and a top effect picture that switch
// between the normal and the rating-up look.

#include <memory>
#include <string_view>
#include <vector>

#include "app/ui/kit/canvas/sprites_component.h"
#include "app/ui/kit/canvas/ui_cache.h"
#include "app/ui/view.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace gn {

class ButtonEvent : public engine::ComponentOf<ButtonEvent, View> {
 public:
  // The label, the box pictures, the sparkle (on exactly when rating up) and
  // the top effect (effect entry 1 when rating up, entry 0 otherwise).
  void Refresh(std::string_view text, const std::shared_ptr<engine::Sprite>& sprite, bool isRatingup);
  void RefreshPrice(std::string_view text);

  void VisitRefs(engine::RefVisitor& v) override;

  Ext::Quarn3D::UI::ButtonCache button;
  std::vector<engine::Ref<engine::Image>> boxs;
  engine::Ref<engine::Image> effectTop;
  engine::Ref<engine::Image> sparkle;
  engine::Ref<Ext::Quarn3D::UI::SpritesComponent> effectSprites;
};

}  // namespace gn
