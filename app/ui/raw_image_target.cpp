/*
 * Passes the loader's changes on to the image, looking up the weak reference in each setter, so a
 * call after the image is destroyed does nothing.
 */
#include "app/ui/raw_image_target.h"

#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"

namespace gn {

RawImageTarget::RawImageTarget(engine::RawImage* image) : image_(image) {}

bool RawImageTarget::IsDestroyed() const { return !image_; }

void RawImageTarget::SetTexture(const WWWFile::TexturePtr& texture) {
  if (engine::RawImage* i = image_.get()) i->SetTexture(texture);
}

// A 256 by 128 picture sets the size delta to (256, 128); an image without a rect transform keeps
// its size.
void RawImageTarget::SetNativeSize(int width, int height) {
  if (engine::RawImage* i = image_.get())
    if (auto* rt = dynamic_cast<engine::RectTransform*>(i->transform()))
      rt->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
}

void RawImageTarget::SetEnabled(bool enabled) {
  if (engine::RawImage* i = image_.get()) i->SetEnabled(enabled);
}

void RawImageTarget::SetLocalZ(float z) {
  if (engine::RawImage* i = image_.get()) {
    // Read first so that x and y survive the write.
    engine::Vector3 p = i->transform()->localPosition();
    p.z = z;
    i->transform()->SetLocalPosition(p);
  }
}

}  // namespace gn
