#include "app/ui/kit/change_color_component.h"

#include "engine/core/transform.h"

namespace gn {

void ChangeColorComponent::SetColor(const std::string& key, engine::Color32 color) {
  for (Item& item : items) {
    if (item.key != key || item.type != TYPE::Graphic || !item.graphic) continue;
    item.graphic->SetColor(color.ToColor());
    // Touching z makes the canvas rebuild the graphic; it ends at 0.
    engine::Transform* t = item.graphic->transform();
    engine::Vector3 p = t->localPosition();
    t->SetLocalPosition({p.x, p.y, 1});
    t->SetLocalPosition({p.x, p.y, 0});
  }
}

}  // namespace gn
