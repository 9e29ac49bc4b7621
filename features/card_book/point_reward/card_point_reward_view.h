#pragma once
// A card of the point-reward choice: the card widget with its photo and
// collection frame, a button that answers the card's code, an optional status
// mark and an effect picture; a card that is not valid is drawn grey and half
// transparent.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "features/card/card_view.h"

namespace gn {

class CardPointRewardView : public engine::ComponentOf<CardPointRewardView, CardView> {
 public:
  static constexpr engine::Vector2 BasicSize{92, 130};
  enum SPRITE : int32_t { SPRITE_EQUIP = 0, SPRITE_MATERIAL = 1, SPRITE_NEW = 2 };

  struct Params : CardView::Params {
    bool isEquip = false, isMaterial = false, isNew = false, isStencil = false, isValid = false;
    bool interactable = true;
    void Dispose();
  };

  CardPointRewardView() = default;
  CardPointRewardView(const CardPointRewardView& other) = default;

  Params& GetParam();
  void Refresh(const Params* p) { CardView::Refresh(p); }
  // Draws the card, then the first of equip, material and new that is set as
  // the mark (when the widget has one).
  void RefreshWithMark(const Params* p);
  const Params& paramBuffer() const { return reward_; }

  int16_t CardCode = 0;
  bool IsValid = false;

  void VisitRefs(engine::RefVisitor& v) override {
    CardView::VisitRefs(v);
    v(Button, mark, effectImage);
  }

  // Set up with the widget.
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Image> mark;
  std::vector<std::shared_ptr<engine::Sprite>> markSprites;
  engine::Ref<engine::RawImage> effectImage;
  std::shared_ptr<engine::Material> materialAdd, materialAddStencil, materialGray, materialGrayStencil;

 protected:
  void OnRefresh(const CardView::Params* p) override;
  CardView::Params& OwnParams() override { return reward_; }
  const CardView::Params& OwnParamsConst() const override { return reward_; }
  void CopyIn(const CardView::Params& p) override;

 private:
  Params reward_;
};

}  // namespace gn
