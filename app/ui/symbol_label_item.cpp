/*
 * Fills whichever of the item's references are set; the two SetData overloads use separate picture
 * components, so neither clears what the other showed.
 */
#include "app/ui/symbol_label_item.h"

#include "data/cdn/urls_control.h"

namespace gn::Ext::Quarn3D::UI {

void SymbolLabelItem::SetData(const std::shared_ptr<engine::Sprite>& sprite, std::string_view text) {
  if (image) image->SetSprite(sprite);
  if (label) label->SetText(text);
}

void SymbolLabelItem::SetData(WWWFile::DownloadPath* path, std::string_view text, bool autoSize) {
  if (label) label->SetText(text);
  if (!path || !rawImage) return;
  // The target is reused until rawImage refers to another image, since it stays tied to the one it
  // was made for.
  if (!rawTarget_ || rawTarget_->image() != rawImage.get())
    rawTarget_ = std::make_shared<RawImageTextureTarget>(rawImage.get());
  URLsControl::SetCdnTexture(rawTarget_, path, nullptr, nullptr, autoSize, true, nullptr);
}

void SymbolLabelItem::OnDestroy() {
  if (rawImage) rawImage->SetTexture(nullptr);
  rawImage.Reset();
  rawTarget_.reset();
}

}  // namespace gn::Ext::Quarn3D::UI
