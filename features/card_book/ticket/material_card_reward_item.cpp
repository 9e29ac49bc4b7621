/*
 * Sends a CDN picture to the item's raw image, and drops the picture and the download target when
 * the item is destroyed.
 */
#include "features/card_book/ticket/material_card_reward_item.h"

#include "data/cdn/urls_control.h"

namespace gn {

void MaterialCardRewardItem::Refresh(WWWFile::DownloadPath* path) {
  if (!path || !image) return;
  // A target is bound to one image, so it is reused between calls and replaced only after `image`
  // has been swapped.
  if (!target_ || target_->image() != image.get()) target_ = std::make_shared<RawImageTextureTarget>(image.get());
  URLsControl::SetCdnTexture(target_, path, nullptr, nullptr, true, true, nullptr);
}

void MaterialCardRewardItem::OnDestroy() {
  if (image) image->SetTexture(nullptr);
  image.Reset();
  target_.reset();
}

}  // namespace gn
