#include "app/ui/symbol_label_item.h"

#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"

namespace gn::Ext::Quarn3D::UI {

void SymbolLabelItem::SetData(const std::shared_ptr<engine::Sprite>& sprite, std::string_view text) {
  if (image) image->SetSprite(sprite);
  if (label) label->SetText(text);
}

void SymbolLabelItem::SetData(WWWFile::DownloadPath* path, std::string_view text, bool autoSize) {
  if (label) label->SetText(text);
  if (path && rawImage)
    URLsControl::SetCdnTexture(std::make_shared<RawImageTextureTarget>(rawImage.get()), path, nullptr, nullptr,
                               autoSize, true, nullptr);
}

void SymbolLabelItem::OnDestroy() {
  if (rawImage) rawImage->SetTexture(nullptr);
  rawImage.Reset();
}

}  // namespace gn::Ext::Quarn3D::UI
