/*
 * Draws the card from the buffer reward_, which CopyIn fills and which OnRefresh and
 * RefreshWithMark read in place of the pointer they are given.
 */
#include "features/card_book/point_reward/card_point_reward_view.h"

namespace gn {

void CardPointRewardView::Params::Dispose() {
  CardView::Params::Dispose();
  isEquip = isMaterial = isNew = isStencil = isValid = false;
  interactable = true;
}

// Each call clears the buffer, so fill the returned reference before refreshing, and read the
// current values through paramBuffer().
CardPointRewardView::Params& CardPointRewardView::GetParam() {
  reward_.Dispose();
  return reward_;
}

void CardPointRewardView::CopyIn(const CardView::Params& p) {
  if (const auto* own = dynamic_cast<const Params*>(&p)) {
    reward_ = *own;
    return;
  }
  // Plain card params carry none of the flags; the reset leaves isValid false, so such a card is
  // drawn grey.
  reward_.Dispose();
  static_cast<CardView::Params&>(reward_) = p;
}

void CardPointRewardView::OnRefresh(const CardView::Params* base) {
  CardView::OnRefresh(base);
  if (!base) return;
  const Params& p = reward_;
  IsValid = p.isValid;
  if (photo) {
    photo->SetMaterial(p.isValid ? nullptr : (p.isStencil ? materialGrayStencil : materialGray));
    photo->SetColor(p.isValid ? engine::Color::white() : engine::Color(1, 1, 1, 0.5f));
  }
  if (effectImage) effectImage->SetMaterial(p.isStencil ? materialAddStencil : materialAdd);
  if (Button) Button->SetInteractable(true);
}

void CardPointRewardView::RefreshWithMark(const Params* p) {
  if (!p) return;
  Refresh(p);
  if (!mark) return;
  mark->gameObject()->SetActive(false);
  // With isMaterial and isNew both set this gives 1; with no flag it gives -1 and the mark stays
  // hidden.
  const int32_t which = reward_.isEquip ? SPRITE_EQUIP : reward_.isMaterial ? SPRITE_MATERIAL : reward_.isNew ? SPRITE_NEW : -1;
  if (which < 0 || static_cast<size_t>(which) >= markSprites.size()) return;
  mark->SetSprite(markSprites[static_cast<size_t>(which)]);
  mark->gameObject()->SetActive(true);
}

}  // namespace gn
