#pragma once
// Pictures the package carries, by resource path (Resources::FindFile: the
// file under the resources root, with any extension): decoded once and kept
// while someone holds them. LoadTexture may be called on any thread (a large
// picture can be decoded on a worker and then found decoded on the main one).

#include <memory>
#include <string_view>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

class TextureResources {
 public:
  // None (logged) for a missing or unreadable picture.
  static std::shared_ptr<Texture> LoadTexture(std::string_view path);
  // A sprite of the whole picture, pivot in the middle, 100 pixels per unit.
  static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
};

}  // namespace engine
