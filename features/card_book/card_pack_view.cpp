/*
 * Loads a pack's picture from the CDN into the view's image and switches its optional reflection,
 * which starts hidden. Loads share one texture target, made by the first request that has both a
 * path and an image.
 */
#include "features/card_book/card_pack_view.h"

#include <utility>

#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"

namespace gn {

void CardPackView::Awake() {
  View::Awake();
  if (reflection) reflection->SetActive(false);
}

void CardPackView::UpdateImage(const PathPtr& path, std::function<void(bool)> callback) {
  if (!path || !pack) {
    if (callback) callback(false);
    return;
  }
  if (!target_) target_ = std::make_shared<RawImageTextureTarget>(pack.get());
  // The loader answers exactly once, a failure included.
  URLsControl::SetCdnTexture(
      target_, path.get(), nullptr,
      [callback = std::move(callback)](bool ok, const WWWFile::TexturePtr&) {
        if (callback) callback(ok);
      },
      false, true, nullptr);
}

void CardPackView::Refresh(TYPE /*type*/, bool isReflection) {
  if (reflection) reflection->SetActive(isReflection);
}

// The image gives up its texture before the view drops its share of the target.
void CardPackView::OnDestroy() {
  if (pack) pack->SetTexture(nullptr);
  target_.reset();
  View::OnDestroy();
}

}  // namespace gn
