#include "app/ui/expand_button.h"

namespace gn {

void ExpandButton::CheckInteractable(bool interactable) {
  if (interactable == isEnabled) return;
  isEnabled = interactable;
  const float alpha = isEnabled ? 1.0f : 0.3f;
  if (disabledType == DisabledType::Cover) {
    body.active = isEnabled;
    if (disabled.present) disabled.active = !isEnabled;
    const Color32 content = isEnabled ? labelNormalColor : kDisabledGrey;
    if (layoutType == LayoutType::Both && icon.present) icon.color = content;
    if ((layoutType == LayoutType::Both || layoutType == LayoutType::Text) && label.present) label.color = content;
    if (priceType != PriceType::None) {
      if (priceBase.present) priceBase.alpha = alpha;
      if (priceIcon.present) priceIcon.alpha = alpha;
      if (priceLabel.present) priceLabel.active = isEnabled;
    }
    return;
  }
  if (body.present) body.alpha = alpha;
  for (Part& follower : followers) {
    if (follower.present) follower.alpha = alpha;
  }
}

}  // namespace gn
