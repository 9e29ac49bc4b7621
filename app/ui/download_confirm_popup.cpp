/*
 * Fills the popup's parts from its Params when it is built, and lets go of the album picture when
 * it is destroyed.
 */
#include "app/ui/download_confirm_popup.h"

#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gn {
namespace {

void SetTextOf(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

void DownloadConfirmPopup::OnBuild() {
  Popup::OnBuild();
  auto* p = dynamic_cast<Params*>(GetParam());
  // A null param or one of another type leaves only the base build done.
  if (!p) return;
  if (engine::RawImage* image = albumImage.get(); image && p->albumPath) {
    albumTarget_ = std::make_shared<RawImageTextureTarget>(image);
    URLsControl::SetCdnTexture(albumTarget_, p->albumPath.get(), nullptr, {}, false, true, {});
  }
  SetTextOf(groupText, p->groupName);
  SetTextOf(musicNameText, p->musicName);
  SetTextOf(sizeText, p->downloadSize);
  if (TipView* tip = tipView.get()) tip->Setup(p->tipDelayTime, p->tipDisplayTerm, p->delegateTipMessage);
}

void DownloadConfirmPopup::OnDestroy() {
  // Clears the picture from the image before the target is dropped and the base class tears down.
  if (engine::RawImage* image = albumImage.get()) image->SetTexture(nullptr);
  albumTarget_.reset();
  Popup::OnDestroy();
}

}  // namespace gn
