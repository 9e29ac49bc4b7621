/*
 * Draws a player's face, tier and marks on parts that the layout may leave out, so the updates
 * pass over a part that is not set. The face comes from a download path through a texture target
 * that is made on first use and kept, with faceTexture as the picture to fall back on. The
 * remaining methods switch, tint or fill one part each, and SetEnalbe combines the two tints with
 * the "Press" child.
 */
#include "features/account/player/profile.h"

#include "data/cdn/urls_control.h"
#include "engine/render/texture.h"

namespace gn {

WWWFile::TexturePtr Profile::MakeEmptyFace() { return engine::Texture::Filled(4, 4, {90, 96, 112, 255}); }

void Profile::UpdateFace(const std::shared_ptr<WWWFile::DownloadPath>& path) {
  if (!face) return;
  // Without a path the default face is set directly, and no texture target is needed.
  if (!path) {
    face->SetTexture(faceTexture);
    return;
  }
  if (!target_) target_ = std::make_shared<RawImageTextureTarget>(face.get());
  const int width = imageWidth;
  const int height = imageHeight;
  // The callback may run after this view is gone, so it holds the target and copies of the sizes
  // instead of the view itself.
  auto target = target_;
  URLsControl::SetCdnTexture(target_, path.get(), faceTexture,
                             [target, width, height](bool ok, const WWWFile::TexturePtr&) {
                               // The size is changed only after a successful load, with both sizes
                               // above 0 and the image still alive; otherwise the image keeps the
                               // size it has.
                               if (ok && width > 0 && height > 0 && !target->IsDestroyed())
                                 target->SetNativeSize(width, height);
                             },
                             true, true, nullptr);
}

void Profile::UpdateTier(int index) {
  // An index outside the list leaves the present sprite in place. The negative test comes before
  // the cast, which would turn -1 into a huge number.
  if (!tier || index < 0 || static_cast<size_t>(index) >= tierSprites.size()) return;
  tier->SetSprite(tierSprites[static_cast<size_t>(index)]);
  // Comes after the new sprite, whose size it takes.
  tier->SetNativeSize();
}

void Profile::ShowTier(bool on) {
  if (tier) tier->gameObject()->SetActive(on);
}

void Profile::UpdateTierColor(engine::Color color) {
  if (tier) tier->SetColor(color);
}
void Profile::UpdateFaceColor(engine::Color color) {
  if (face) face->SetColor(color);
}
void Profile::UpdateLocking(bool on) {
  if (locking) locking->gameObject()->SetActive(on);
}
void Profile::UpdateNew(bool on) {
  if (newItem) newItem->gameObject()->SetActive(on);
}
void Profile::UpdateMajor(bool on) {
  if (tierMajor) tierMajor->gameObject()->SetActive(on);
}
bool Profile::IsLocking() const { return locking && locking->gameObject()->activeSelf(); }
void Profile::UpdateProfileName(std::string_view name) {
  if (profileName) profileName->SetText(name);
}

void Profile::SetEnalbe(bool enabled) {
  // White with a changed alpha: this replaces colours given earlier through UpdateFaceColor or
  // UpdateTierColor, also when enabling.
  const engine::Color tint(1, 1, 1, enabled ? 1.0f : kDisabledAlpha);
  UpdateFaceColor(tint);
  UpdateTierColor(tint);
  if (engine::Transform* press = transform()->Find("Press")) press->gameObject()->SetActive(enabled);
}

bool Profile::IsDone() const {
  // A hidden profile reports done, so nothing waits for a face that isn't on screen.
  if (!gameObject() || !gameObject()->activeInHierarchy()) return true;
  return face && face->enabled();
}

void Profile::VisitRefs(engine::RefVisitor& v) { v(face, tier, tierMajor, locking, newItem, profileName); }

}  // namespace gn
