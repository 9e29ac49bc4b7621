#pragma once
// The group picker: one item per group made from the popup's item template,
// named by its index and laid out in rows; the opener fills each item, hears
// which one was tapped and moves the highlight itself. Show and Hide move the
// whole popup and keep its result.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ui/popup.h"
#include "engine/core/math.h"

namespace engine {
class RectTransform;
}

namespace gn {

class ChangeGroupPopup : public engine::ComponentOf<ChangeGroupPopup, Popup> {
 public:
  struct Params : Popup::Params {
    int32_t selectedIndex = -1;
    int32_t itemCount = 0;
    bool helpBtn = false;
    // An item kind handed back unchanged with every touch.
    int32_t type = 0;
    std::function<void(ChangeGroupPopup*, int32_t, engine::GameObject*)> createItemCallback;
    // The newly highlighted item (none for -1) and the one losing it.
    std::function<void(ChangeGroupPopup*, int32_t, engine::GameObject*)> selectItemCallback;
    std::function<void(ChangeGroupPopup*, int32_t, engine::GameObject*)> deselectItemCallback;
    std::function<void(ChangeGroupPopup*, int32_t, int32_t)> groupClickedCallback;
    std::function<void(ChangeGroupPopup*)> helpClickedCallback;
  };

  // Which way the contents scroll: they grow by rows or by columns.
  enum class ScrollAxis { None, Vertical, Horizontal };

  // Item `index`'s place: columns by `interval.x`, rows by `interval.y`
  // (negative: downwards), `rowCount` items a row (below 1: one row).
  static engine::Vector2 ItemPosition(int32_t index, int32_t rowCount, engine::Vector2 interval);
  // How much the contents grow for `count` items: the steps past the first
  // row (vertical) or the first item (horizontal); nothing otherwise.
  static float ContentsGrowth(int32_t count, int32_t rowCount, engine::Vector2 interval, ScrollAxis axis);

  void OnBuild() override;
  void OnClose() override;
  void Show() override;
  void Hide() override;
  // A tap on an item: the select sound, then the callback with its index and
  // the parameters' type; the highlight stays where it is.
  void OnClickItem(engine::GameObject* item);
  void OnClickHelp();
  int32_t SelectedIndex() const { return selectedIndex_; }
  // Clamped to -1 ... the last item; the same value again tells nobody.
  void SetSelectedIndex(int32_t value);
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return items; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(itemTemplate, itemParent, contents, helpButton, items);
  }

  // Set up with the template: the item (switched off), its parent, the step
  // between items and the items per row (0 or less: one row); the scrolled
  // contents and their size and the parent's place at the item count the
  // template was drawn for.
  engine::Ref<engine::GameObject> itemTemplate;
  engine::Ref<engine::GameObject> itemParent;
  engine::Ref<engine::GameObject> contents;
  engine::Ref<engine::GameObject> helpButton;
  engine::Vector2 itemInterval{0, -120};
  int32_t itemRowCount = 1;
  ScrollAxis scrollAxis = ScrollAxis::None;
  float defaultContentsHeight = 0;
  float defaultContentsWidth = 0;
  float defaultItemBasePosX = 0;
  float defaultItemBasePosY = 0;

 private:
  engine::GameObject* ItemAt(int32_t index) const;
  std::vector<engine::Ref<engine::GameObject>> items;
  int32_t selectedIndex_ = -1;
  bool helpBound_ = false;
};

}  // namespace gn
