#pragma once
// The group picker: one item per group made from the popup's item template,
// named by its index and laid out in rows; the opener fills each item and
// hears which one was tapped. Show and Hide move the whole popup and keep
// its result.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ui/popup.h"
#include "engine/core/math.h"

namespace gn {

class ChangeGroupPopup : public engine::ComponentOf<ChangeGroupPopup, Popup> {
 public:
  struct Params : Popup::Params {
    int32_t selectedIndex = -1;
    int32_t itemCount = 0;
    int32_t kind = 0;
    std::function<void(ChangeGroupPopup*, int32_t, engine::GameObject*)> createItemCallback;
    std::function<void(ChangeGroupPopup*, int32_t, int32_t)> groupClickedCallback;
  };

  void OnBuild() override;
  void OnClose() override;
  void Show() override;
  void Hide() override;
  // A tap on an item: the select sound, then the callback with its index.
  void OnClickItem(engine::GameObject* item);
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return items; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(itemTemplate, itemParent, items);
  }

  // Set up with the template: the item (switched off), its parent, the step
  // between items and the items per row (0 or less: one row).
  engine::Ref<engine::GameObject> itemTemplate;
  engine::Ref<engine::GameObject> itemParent;
  engine::Vector2 itemInterval{0, -120};
  int32_t itemRowCount = 1;

 private:
  std::vector<engine::Ref<engine::GameObject>> items;
};

}  // namespace gn
