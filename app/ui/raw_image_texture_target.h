#pragma once
// A canvas raw image as the target of a CDN picture load. The loader holds
// its target weakly and knows it by its address, so the owner keeps one
// target per image alive for as long as its pictures may arrive.

#include "data/cdn/www_managed.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace gn {

class RawImageTextureTarget : public ICdnTextureTarget {
 public:
  explicit RawImageTextureTarget(engine::RawImage* image) : image_(image) {}
  engine::RawImage* image() const { return image_.get(); }
  bool IsDestroyed() const override { return !image_; }
  void SetTexture(const WWWFile::TexturePtr& texture) override;
  void SetNativeSize(int width, int height) override;
  void SetEnabled(bool enabled) override;
  void SetLocalZ(float z) override;

 private:
  engine::Ref<engine::RawImage> image_;
};

}  // namespace gn
