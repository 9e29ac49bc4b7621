#pragma once
// Small builders of kit objects for the play screens laid out in code: a
// node, and a sprite of an atlas at its pixel size or at a given size (a
// kit sprite's scale is its size).

#include <string>

#include "app/sprite_ui/core/ui_atlas.h"
#include "app/sprite_ui/core/ui_sprite.h"
#include "engine/core/game_object.h"

namespace gn::kitbuild {

inline engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vector2 pos = {}) {
  engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
  go->transform()->SetLocalPosition({pos.x, pos.y, 0});
  return go;
}

inline UISprite* Sprite(const std::string& name, engine::GameObject* parent, UIAtlas* atlas, const char* sprite,
                        engine::Vector2 pos, int32_t depth, engine::Vector2 size = {}) {
  engine::GameObject* go = Node(name, parent, pos);
  auto* s = go->AddComponent<UISprite>();
  s->SetAtlas(atlas);
  s->SetSpriteName(sprite);
  if (size.x > 0) {
    go->transform()->SetLocalScale({size.x, size.y, 1});
  } else {
    s->MakePixelPerfect();
  }
  s->SetDepth(depth);
  return s;
}

}  // namespace gn::kitbuild
