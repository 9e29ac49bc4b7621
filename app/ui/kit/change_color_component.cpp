/*
 * Gives one colour to the elements filed under a key, first in the item list and then in the
 * widget list. Graphics and widgets are also nudged in z after the colour is set; scripts only
 * have their property set.
 */
#include "app/ui/kit/change_color_component.h"

#include "engine/core/transform.h"

namespace gn::Ext::Quarn3D {
namespace {
// Touching z makes the owner redraw the element; it ends at 0.
void TouchZ(engine::Transform* t) {
  engine::Vector3 p = t->localPosition();
  // Going through 1 and then 0 makes at least one real change, whatever z was before.
  t->SetLocalPosition({p.x, p.y, 1});
  t->SetLocalPosition({p.x, p.y, 0});
}
}  // namespace

void ChangeColorComponent::SetColor(const std::string& key, engine::Color32 color) {
  for (Item& item : items) {
    if (item.key != key) continue;
    if (item.type == TYPE::Graphic && item.graphic) {
      item.graphic->SetColor(color.ToColor());
      TouchZ(item.graphic->transform());
    } else if (item.type == TYPE::Script && item.script) {
      // Null when the script does not offer colour properties; the element is then skipped.
      auto* script = dynamic_cast<IColorProperties*>(item.script.get());
      std::optional<IColorProperties::ColorProperty> property =
          script ? script->FindColorProperty(item.propertyName) : std::nullopt;
      if (!property) continue;
      // The 32-bit setter wins if both are filled in.
      if (property->setColor32) {
        property->setColor32(color);
      } else if (property->setColor) {
        property->setColor(color.ToColor());
      }
    }
  }
  for (KRTXItem& item : krtxItems) {
    if (item.key != key || !item.widget) continue;
    item.widget->SetColor(color.ToColor());
    TouchZ(item.widget->transform());
  }
}

}  // namespace gn::Ext::Quarn3D
