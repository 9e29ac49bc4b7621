/*
 * Sends a CDN picture to the ticket's raw image, and drops the picture and the download target
 * when the item is destroyed.
 */
#include "features/card_book/ticket/select_card_reward_item.h"

#include "data/cdn/urls_control.h"

namespace gn {

void SelectCardRewardItem::Refresh(WWWFile::DownloadPath* path) {
  if (!path || !image) return;
  if (!target_ || target_->image() != image.get()) target_ = std::make_shared<RawImageTextureTarget>(image.get());
  // The first flag is false here and true for the material card; with false the rect keeps the
  // size its layout gave it.
  URLsControl::SetCdnTexture(target_, path, nullptr, nullptr, false, true, nullptr);
}

void SelectCardRewardItem::OnDestroy() {
  if (image) image->SetTexture(nullptr);
  image.Reset();
  target_.reset();
}

}  // namespace gn
