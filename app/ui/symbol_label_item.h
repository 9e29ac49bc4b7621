#pragma once
// An item made of a symbol picture (a sprite, or a CDN picture in a raw
// image) and a label.

#include <memory>
#include <string_view>

#include "app/ui/kit/managed_component.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/www_file.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gn::Ext::Quarn3D::UI {

class SymbolLabelItem : public engine::ComponentOf<SymbolLabelItem, ManagedComponent> {
 public:
  void SetData(const std::shared_ptr<engine::Sprite>& sprite, std::string_view text);
  // The label, and the CDN picture at `path` in the raw image (no
  // placeholder, switched on when it arrives).
  void SetData(WWWFile::DownloadPath* path, std::string_view text, bool autoSize);

  // The raw image lets go of its texture with the item.
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(image, rawImage, label); }

  engine::Ref<engine::Image> image;
  engine::Ref<engine::RawImage> rawImage;
  engine::Ref<engine::Text> label;

 private:
  // The loader's handle on the raw image, made for the image it shows into.
  std::shared_ptr<RawImageTextureTarget> rawTarget_;
};

}  // namespace gn::Ext::Quarn3D::UI
