/*
 * Finds list entries by index or by sprite name and answers null when there is no match. A lookup
 * by name turns the name into an index through the lazily built map, then goes through the index
 * lookup and its range check. Returned entry pointers point into the vector, so they do not
 * survive its growth.
 */
#include "app/ui/kit/canvas/sprites_component.h"

namespace gn::Ext::Quarn3D::UI {

SpriteCache* SpritesComponent::GetSpriteCache(int32_t index) {
  return index < 0 || index >= SpriteCount() ? nullptr : &sprites[index];
}

engine::Sprite* SpritesComponent::GetSprite(int32_t index) {
  SpriteCache* sc = GetSpriteCache(index);
  return sc ? sc->sprite.get() : nullptr;
}

const SpritesComponent::Map* SpritesComponent::SpriteMap() {
  if (!spriteMap) {
    if (sprites.empty()) return nullptr;
    spriteMap.emplace();
    spriteMap->reserve(sprites.size());
    // Entries without a sprite are left out. With a repeated name the first entry wins, since
    // emplace does not replace: the same name at 1 and 3 finds 1.
    for (int32_t i = 0; i < SpriteCount(); ++i)
      if (sprites[i].sprite) spriteMap->emplace(sprites[i].sprite->name(), i);
  }
  return &*spriteMap;
}

SpriteCache* SpritesComponent::GetSpriteCache(const std::string& name) {
  const Map* map = SpriteMap();
  if (!map || map->empty()) return nullptr;
  auto it = map->find(name);
  return it == map->end() ? nullptr : GetSpriteCache(it->second);
}

engine::Sprite* SpritesComponent::GetSprite(const std::string& name) {
  SpriteCache* sc = GetSpriteCache(name);
  return sc ? sc->sprite.get() : nullptr;
}

engine::Vector4 SpritesComponent::AccessPixelOffset(int32_t /*index*/) { return {0, 0, 0, 0}; }

void SpritesComponent::ResetPixelOffset() {
  // AccessPixelOffset is virtual, so a subclass can give each entry its own offset.
  for (int32_t i = 0; i < SpriteCount(); ++i)
    if (sprites[i].sprite) sprites[i].uvRect = UIExtension::GetUVRect(sprites[i].sprite.get(), AccessPixelOffset(i));
}

}  // namespace gn::Ext::Quarn3D::UI
