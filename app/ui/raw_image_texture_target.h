#pragma once
// A canvas raw image as the target of a CDN picture load. The loader holds
// its target weakly and knows it by its address, so the owner keeps one
// target per image alive for as long as its pictures may arrive.

#include <memory>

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

// A reward's or item's picture on a raw image, hidden until it arrives (an
// empty picture would draw white); no path hides the image, with no picture
// of an earlier use. `target` is the image's load target, made on first use
// and kept by the owner while the picture may arrive.
void ShowCdnPicture(std::shared_ptr<RawImageTextureTarget>& target, engine::RawImage* image,
                    WWWFile::DownloadPath* path);

}  // namespace gn
