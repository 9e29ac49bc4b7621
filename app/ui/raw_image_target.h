#pragma once
// A raw image widget as the target of a CDN texture load. It holds the widget
// weakly, so a load that ends after the widget is gone changes nothing.

#include "data/cdn/www_managed.h"
#include "engine/core/object.h"

namespace engine {
class RawImage;
}

namespace gn {

class RawImageTarget : public ICdnTextureTarget {
 public:
  explicit RawImageTarget(engine::RawImage* image);
  bool IsDestroyed() const override;
  void SetTexture(const WWWFile::TexturePtr& texture) override;
  void SetNativeSize(int width, int height) override;
  void SetEnabled(bool enabled) override;
  void SetLocalZ(float z) override;

 private:
  engine::Ref<engine::RawImage> image_;
};

}  // namespace gn
