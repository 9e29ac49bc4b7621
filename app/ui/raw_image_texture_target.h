#pragma once
// A canvas raw image as the target of a CDN picture load.

#include "data/cdn/www_managed.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace gn {

class RawImageTextureTarget : public ICdnTextureTarget {
 public:
  explicit RawImageTextureTarget(engine::RawImage* image) : image_(image) {}
  bool IsDestroyed() const override { return !image_; }
  void SetTexture(const WWWFile::TexturePtr& texture) override;
  void SetNativeSize(int width, int height) override;
  void SetEnabled(bool enabled) override;
  void SetLocalZ(float z) override;

 private:
  engine::Ref<engine::RawImage> image_;
};

}  // namespace gn
