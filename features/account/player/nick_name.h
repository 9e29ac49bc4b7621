#pragma once
// The views that draw a player's nickname: the plain name for an ordinary
// user, and for a special user the name in the table's colour with its icon
// and effect. Their parts come from the screen's layout.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/kit/managed_component.h"
#include "app/ui/raw_image_texture_target.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/account/player/special_user_control.h"

namespace gn {

class SpecialUser : public engine::ComponentOf<SpecialUser, Ext::Quarn3D::ManagedComponent> {
 public:
  // Loads the icon (the default one while loading or without a path) and
  // shows the effect of the code; a code outside 1 to the number of effects
  // shows the first one, with the error log.
  void UpdateIcon(const std::shared_ptr<WWWFile::DownloadPath>& path, int16_t effectCode);
  // The index of the effect a code shows.
  static size_t EffectIndex(int16_t effectCode, size_t effectCount);
  bool IsDone() const;
  void VisitRefs(engine::RefVisitor& v) override;

  WWWFile::TexturePtr defaultIcon;
  engine::Ref<engine::RawImage> iconImage;
  std::vector<engine::Ref<engine::GameObject>> fxList;

 private:
  std::shared_ptr<RawImageTextureTarget> target_;
};

class NickName : public engine::ComponentOf<NickName, Ext::Quarn3D::ManagedComponent> {
 public:
  static constexpr int kMaxShrink = 10;
  // "<color=#{0}>{1}</color>" of the colour and the name; the name's own
  // markup is escaped, and without a valid colour the name shows plain.
  static std::string SpecialText(std::string_view color, std::string_view nickname);

  // Shows the name; with `shrink` and a width above 0 a special name is
  // fitted into the width, one font point a frame and at most 10 points.
  void SetNickName(const NickNameParams& params, bool shrink = false, float width = 0);
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::GameObject> normal;
  engine::Ref<engine::GameObject> special;
  std::vector<engine::Ref<engine::Text>> nickname;  // index 1 is the special text
  engine::Ref<SpecialUser> specialUser;

 private:
  engine::TaskHandle shrinkTask_;
};

}  // namespace gn
