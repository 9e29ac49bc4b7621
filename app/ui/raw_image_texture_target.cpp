/*
 * Starts a picture load onto a raw image, or blanks the image when there is no path. The target
 * handed to the loader then applies texture, size, enabled state and depth through a weak
 * reference, so its setters do nothing once the image is gone.
 */
#include "app/ui/raw_image_texture_target.h"

#include "data/cdn/urls_control.h"
#include "engine/core/rect_transform.h"

namespace gn {

void ShowCdnPicture(std::shared_ptr<RawImageTextureTarget>& target, engine::RawImage* image,
                    WWWFile::DownloadPath* path) {
  if (image == nullptr) return;
  if (path == nullptr) {
    image->SetTexture(nullptr);
    image->SetEnabled(false);
    return;
  }
  // An existing target is reused and stays bound to the image it was made with, so each image
  // needs its own pointer.
  if (!target) target = std::make_shared<RawImageTextureTarget>(image);
  URLsControl::SetCdnTexture(target, path, nullptr, {}, false, true, {});
}

void RawImageTextureTarget::SetTexture(const WWWFile::TexturePtr& texture) {
  if (engine::RawImage* i = image_.get()) i->SetTexture(texture);
}

void RawImageTextureTarget::SetNativeSize(int width, int height) {
  if (engine::RawImage* i = image_.get())
    if (auto* rt = dynamic_cast<engine::RectTransform*>(i->transform()))
      rt->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
}

void RawImageTextureTarget::SetEnabled(bool enabled) {
  if (engine::RawImage* i = image_.get()) i->SetEnabled(enabled);
}

void RawImageTextureTarget::SetLocalZ(float z) {
  if (engine::RawImage* i = image_.get()) {
    engine::Vector3 p = i->transform()->localPosition();
    p.z = z;
    i->transform()->SetLocalPosition(p);
  }
}

}  // namespace gn
