/*
 * AddSprite gets its depth from CalculateNextDepth, then builds the child object and sets up its
 * sprite.
 */
#include "app/sprite_ui/core/kit_widget_factory.h"

#include <algorithm>

namespace gn {

int32_t KitWidgetFactory::CalculateNextDepth(engine::GameObject* go) {
  int32_t depth = -1;
  // True takes in inactive widgets, so the new sprite also stays above hidden ones shown later.
  for (UIWidget* w : go->GetComponentsInChildren<UIWidget>(true)) depth = std::max(depth, w->depth());
  return depth + 1;
}

UISprite* KitWidgetFactory::AddSprite(engine::GameObject* parent, UIAtlas* atlas, std::string_view spriteName) {
  // Read before the child exists.
  const int32_t depth = CalculateNextDepth(parent);
  engine::GameObject* go = engine::GameObject::Create("Sprite", parent->transform());
  go->SetLayer(parent->layer());
  UISprite* s = go->AddComponent<UISprite>();
  s->SetDepth(depth);
  s->SetAtlas(atlas);
  s->SetSpriteName(spriteName);
  return s;
}

}  // namespace gn
