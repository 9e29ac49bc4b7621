#pragma once
// An authored list of sprites looked up by index or by sprite name.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ui/kit/canvas/sprite_cache.h"
#include "app/ui/kit/sequential_component.h"

namespace gn::Ext::Quarn3D::UI {

class SpritesComponent : public engine::ComponentOf<SpritesComponent, SequentialComponent> {
 public:
  // Sprite name to the entry's index in `sprites`: an index stays right when
  // the list grows and moves its entries.
  using Map = std::unordered_map<std::string, int32_t>;

  std::vector<SpriteCache>& Sprites() { return sprites; }
  int32_t SpriteCount() const { return static_cast<int32_t>(sprites.size()); }
  int32_t SpriteLast() const { return sprites.empty() ? 0 : SpriteCount() - 1; }
  SpriteCache* GetSpriteCache(int32_t index);
  engine::Sprite* GetSprite(int32_t index);
  // Built on the first read and kept; none for an empty list.
  const Map* SpriteMap();
  SpriteCache* GetSpriteCache(const std::string& name);
  engine::Sprite* GetSprite(const std::string& name);
  virtual engine::Vector4 AccessPixelOffset(int32_t index);
  void ResetPixelOffset();

  std::vector<SpriteCache> sprites;

 private:
  std::optional<Map> spriteMap;
};

}  // namespace gn::Ext::Quarn3D::UI
