#pragma once
// Recolours the graphics listed under one key.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sprite_ui/core/ui_widget.h"
#include "app/ui/kit/managed_component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace gn::Ext::Quarn3D {

class ChangeColorComponent : public engine::ComponentOf<ChangeColorComponent, ManagedComponent> {
 public:
  enum class TYPE : int32_t { Graphic = 0, Script = 1 };
  struct Item {
    std::string key;
    TYPE type = TYPE::Graphic;
    engine::Ref<engine::Graphic> graphic;
    engine::Ref<engine::Component> script;
    std::string propertyName;
    bool isExpanded = false;
  };
  struct KRTXItem {
    std::string key;
    engine::Ref<UIWidget> widget;
  };

  // A script whose public colour properties can be found by name: what a
  // Script element's property name is looked up on. A property holds either
  // a 32-bit or a floating-point colour.
  class IColorProperties {
   public:
    struct ColorProperty {
      std::function<void(engine::Color32)> setColor32;
      std::function<void(engine::Color)> setColor;
    };
    virtual ~IColorProperties() = default;
    // None when the script has no colour property of that name.
    virtual std::optional<ColorProperty> FindColorProperty(std::string_view name) = 0;
  };

  // Every element with this key (exact) takes the colour; elements whose
  // graphic, widget, script or property is missing are skipped.
  void SetColor(const std::string& key, engine::Color32 color);

  void VisitRefs(engine::RefVisitor& v) override {
    for (Item& item : items) {
      v(item.graphic);
      v(item.script);
    }
    for (KRTXItem& item : krtxItems) v(item.widget);
  }

  std::vector<Item> items;
  std::vector<KRTXItem> krtxItems;
};

}  // namespace gn::Ext::Quarn3D
