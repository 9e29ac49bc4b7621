#pragma once
// Recolours the graphics listed under one key.

#include <string>
#include <vector>

#include "app/sprite_ui/core/ui_widget.h"
#include "app/ui/managed_component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace gn {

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

  // Every element with this key (exact) takes the colour. Script elements
  // have no property lookup in this engine and are skipped.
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

}  // namespace gn
