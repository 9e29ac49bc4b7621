#pragma once
// Adds kit widgets below an object at code's request: a child object with a
// sprite of an atlas, drawn above every widget already below that object.

#include <cstdint>
#include <string_view>

#include "app/sprite_ui/core/ui_atlas.h"
#include "app/sprite_ui/core/ui_sprite.h"
#include "engine/core/game_object.h"

namespace gn {

class KitWidgetFactory {
 public:
  // One more than the largest depth of the widgets below the object (0 when none).
  static int32_t CalculateNextDepth(engine::GameObject* go);
  // A new child object (on the parent's layer) carrying a sprite of the atlas
  // that shows the named sprite, at the next free depth.
  static UISprite* AddSprite(engine::GameObject* parent, UIAtlas* atlas, std::string_view spriteName);
};

}  // namespace gn
