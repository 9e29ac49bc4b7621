#include "app/ui/kit/change_color_component.h"

#include "engine/core/transform.h"

namespace gn {
namespace {
// Touching z makes the owner redraw the element; it ends at 0.
void TouchZ(engine::Transform* t) {
  engine::Vector3 p = t->localPosition();
  t->SetLocalPosition({p.x, p.y, 1});
  t->SetLocalPosition({p.x, p.y, 0});
}
}  // namespace

void ChangeColorComponent::SetColor(const std::string& key, engine::Color32 color) {
  for (Item& item : items) {
    if (item.key != key || item.type != TYPE::Graphic || !item.graphic) continue;
    item.graphic->SetColor(color.ToColor());
    TouchZ(item.graphic->transform());
  }
  for (KRTXItem& item : krtxItems) {
    if (item.key != key || !item.widget) continue;
    item.widget->SetColor(color.ToColor());
    TouchZ(item.widget->transform());
  }
}

}  // namespace gn
