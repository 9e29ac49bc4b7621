#pragma once
// The sub-group picker: one toggle per sub-group made from the item template,
// named by its index and laid out in rows, the opening one on. Each item's
// "Base/On" shows while it is on and its "Base/Off" while it is off and not
// the opening one; the opener hears each item that turns on.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ui/popup.h"
#include "engine/core/math.h"

namespace engine {
class Toggle;
}

namespace gn {

class SelectSubGroupPopup : public engine::ComponentOf<SelectSubGroupPopup, Popup> {
 public:
  struct Params : Popup::Params {
    int32_t itemCount = 0;
    int32_t selectedIndex = -1;
    std::function<void(SelectSubGroupPopup*, int32_t, engine::GameObject*)> createItemCallback;
    std::function<void(SelectSubGroupPopup*, int32_t)> valueChangedCallback;
  };

  void OnBuild() override;
  void OnClose() override;
  // An item's toggle changed: its parts follow it; a toggle whose object
  // name is no number is ignored with a warning.
  void OnValueChanged(engine::Toggle* toggle);
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return items; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(itemTemplate, itemParent, contents, items);
  }

  // Set up with the template: the item (with a toggle, switched off), its
  // parent, the scrolled contents, the step and the items per row.
  engine::Ref<engine::GameObject> itemTemplate;
  engine::Ref<engine::GameObject> itemParent;
  engine::Ref<engine::GameObject> contents;
  engine::Vector2 itemInterval{0, -140};
  int32_t itemRowCount = 1;
  float defaultContentsHeight = 0;
  float defaultItemBasePosY = 0;

 private:
  std::vector<engine::Ref<engine::GameObject>> items;
  int32_t openedIndex_ = -1;
};

}  // namespace gn
