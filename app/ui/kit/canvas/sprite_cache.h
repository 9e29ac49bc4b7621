#pragma once
// One sprite with its normalised UV rectangle.

#include <memory>

#include "app/ui/kit/canvas/ui_extension.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace gn::Ext::Quarn3D::UI {

struct SpriteCache {
  SpriteCache() = default;
  explicit SpriteCache(std::shared_ptr<engine::Sprite> s)
      : sprite(std::move(s)), uvRect(UIExtension::GetUVRect(sprite.get())) {}
  SpriteCache(std::shared_ptr<engine::Sprite> s, engine::Vector4 pixelOffset)
      : sprite(std::move(s)), uvRect(UIExtension::GetUVRect(sprite.get(), pixelOffset)) {}

  // An entry that exists converts to true, with or without a sprite;
  // IsValid also asks for the sprite.
  explicit operator bool() const noexcept { return true; }
  static bool IsValid(const SpriteCache* cache) { return cache && cache->sprite; }

  std::shared_ptr<engine::Sprite> sprite;
  engine::Rect uvRect;
};

}  // namespace gn::Ext::Quarn3D::UI
