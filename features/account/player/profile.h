#pragma once
// The view of a profile picture: the face from the CDN (the empty face while
// loading or without a picture), the tier frame from a sprite list, the lock,
// new and major badges and the name. Its parts come from the screen's layout.

#include <memory>
#include <string_view>
#include <vector>

#include "app/ui/kit/managed_component.h"
#include "app/ui/raw_image_texture_target.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gn {

class Profile : public engine::ComponentOf<Profile, Ext::Quarn3D::ManagedComponent> {
 public:
  static constexpr float kDisabledAlpha = 51.0f / 255.0f;

  // The plain face the built-in layouts show while a picture loads and for a
  // player without one (a face with no texture would draw as a white box).
  static WWWFile::TexturePtr MakeEmptyFace();

  void UpdateFace(const std::shared_ptr<WWWFile::DownloadPath>& path);
  // Sprite `index` of the list as the frame at its native size; nothing
  // when the list has no such sprite.
  void UpdateTier(int index);
  // The tier frame shown or hidden (the mark of the chosen row).
  void ShowTier(bool on);
  void UpdateTierColor(engine::Color color);
  void UpdateFaceColor(engine::Color color);
  void UpdateLocking(bool on);
  void UpdateNew(bool on);
  void UpdateMajor(bool on);
  bool IsLocking() const;
  void UpdateProfileName(std::string_view name);
  // Enabled: face and frame white at full alpha and the child "Press" shown;
  // disabled: alpha 51 and "Press" hidden.
  void SetEnalbe(bool enabled);
  bool IsDone() const;
  void VisitRefs(engine::RefVisitor& v) override;

  WWWFile::TexturePtr faceTexture;
  engine::Ref<engine::RawImage> face;
  std::vector<std::shared_ptr<engine::Sprite>> tierSprites;
  engine::Ref<engine::Image> tier;
  engine::Ref<engine::Image> tierMajor;
  engine::Ref<engine::Image> locking;
  engine::Ref<engine::Image> newItem;
  engine::Ref<engine::Text> profileName;
  int imageWidth = 0;
  int imageHeight = 0;

 private:
  std::shared_ptr<RawImageTextureTarget> target_;
};

}  // namespace gn
