/*
 * Scales each bound picture when the component wakes, by one of two rules that the screen type
 * selects.
 */
#include "play/render/ingame_background.h"

#include "app/ui/kit/screen_helper.h"

namespace gn {

using Ext::Quarn3D::ScreenHelper;

void IngameBackground::Inspection() {
  for (const auto& object : background) {
    if (!object) continue;
    if (screentype == ScreenType::GameOver) {
      engine::Vector2 size;
      ScreenHelper::ConvertExtendSize(ScreenHelper::BaseSize, size, ScreenHelper::SizeType::Invalid);
      object->transform()->SetLocalScale({size.x, size.y, 0});
    } else {
      const engine::Vector2 screen = ScreenHelper::GetCurrentScreenSize();
      // Width on both axes: a 1136x852 screen gives a 1136 square.
      object->transform()->SetLocalScale({screen.x, screen.x, 1});
    }
  }
}

}  // namespace gn
