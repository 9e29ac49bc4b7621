/*
 * Clones one template into a grid of items, tracks which one is highlighted and passes taps on to
 * the callbacks in the popup's parameters. OnBuild creates and places the items, sizes the
 * scrolled contents and sets the first highlight last; OnClose destroys the items and resets the
 * highlight for the next build. An item's name holds its index, and a tap reads the index back
 * from it. Taps never move the highlight themselves: that goes through SetSelectedIndex.
 */
#include "features/select_music/change_group/change_group_popup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "app/ui/kit/quarn_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "foundation/debug_x.h"
#include "engine/ui/selectable.h"

namespace gn {

engine::Vector2 ChangeGroupPopup::ItemPosition(int32_t index, int32_t rowCount, engine::Vector2 interval) {
  // Index 5 at three a row is column 2, row 1; an interval of (200, -150) puts it at (400, -150).
  // The check also avoids a division by zero.
  const int32_t column = rowCount > 0 ? index % rowCount : index;
  const int32_t row = rowCount > 0 ? index / rowCount : 0;
  return {interval.x * static_cast<float>(column), interval.y * static_cast<float>(row)};
}

float ChangeGroupPopup::ContentsGrowth(int32_t count, int32_t rowCount, engine::Vector2 interval, ScrollAxis axis) {
  if (count < 1) return 0;
  switch (axis) {
    case ScrollAxis::Vertical:
      // Counts the row steps after the first: 7 items at three a row give (7 - 1) / 3 = 2. The
      // interval may be negative to run downwards, but the growth must be positive.
      return std::abs(interval.y) * static_cast<float>((count - 1) / std::max(rowCount, 1));
    case ScrollAxis::Horizontal:
      return std::abs(interval.x) * static_cast<float>(count - 1);
    case ScrollAxis::None:
      break;
  }
  return 0;
}

void ChangeGroupPopup::OnBuild() {
  Popup::OnBuild();
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!p) return;
  // The listeners capture this reference, not a bare pointer, and test it before each call.
  engine::Ref<ChangeGroupPopup> self(this);
  if (helpButton) {
    helpButton->SetActive(p->helpBtn);
    // Bound once: a kept popup builds again at each opening.
    auto* help = helpButton->GetComponent<engine::Button>();
    if (help && !helpBound_) {
      help->onClick().AddListener([self] {
        if (self) self->OnClickHelp();
      });
      helpBound_ = true;
    }
  }
  if (!itemTemplate || !itemParent) return;
  itemTemplate->SetActive(false);
  for (int32_t i = 0; i < p->itemCount; ++i) {
    engine::GameObject* item = engine::Object::Instantiate(itemTemplate.get(), itemParent->transform());
    // OnClickItem parses this name to learn the index, so renaming an item breaks its taps.
    item->SetName(std::to_string(i));
    item->transform()->SetLocalScale({1, 1, 1});
    if (auto* rt = dynamic_cast<engine::RectTransform*>(item->transform()))
      rt->SetAnchoredPosition(ItemPosition(i, itemRowCount, itemInterval));
    item->SetActive(true);
    // The position in the vector must equal the index in the name, since ItemAt looks items up by
    // position. That holds because OnClose empties the vector between builds.
    items.emplace_back(item);
    if (auto* button = item->GetComponent<engine::Button>()) {
      engine::Ref<engine::GameObject> ref(item);
      button->onClick().AddListener([self, ref] {
        if (self && ref) self->OnClickItem(ref.get());
      });
    }
    // The item is already placed, active and listed here. A highlight set from inside this
    // callback would be clamped to the items made so far.
    if (p->createItemCallback) p->createItemCallback(this, i, item);
  }
  const float growth = ContentsGrowth(p->itemCount, itemRowCount, itemInterval, scrollAxis);
  auto* base = dynamic_cast<engine::RectTransform*>(itemParent->transform());
  auto* area = contents ? dynamic_cast<engine::RectTransform*>(contents->transform()) : nullptr;
  // Sizes are set from the template's defaults, not added to the current ones, so reopening a kept
  // popup does not pile up growth.
  if (scrollAxis == ScrollAxis::Vertical) {
    if (base) base->SetAnchoredPosition({base->anchoredPosition().x, defaultItemBasePosY});
    if (area) area->SetSizeDelta({area->sizeDelta().x, defaultContentsHeight + growth});
  } else if (scrollAxis == ScrollAxis::Horizontal) {
    if (base) base->SetAnchoredPosition({defaultItemBasePosX, base->anchoredPosition().y});
    if (area) area->SetSizeDelta({defaultContentsWidth + growth, area->sizeDelta().y});
  }
  // Must follow the loop, because the index is clamped to the existing items and the callback
  // receives the item itself.
  SetSelectedIndex(p->selectedIndex);
  if (selectedIndex_ >= 0 && btnX.gameObject && !btnX.gameObject->activeSelf()) btnX.gameObject->SetActive(true);
}

void ChangeGroupPopup::OnClose() {
  for (auto& item : items)
    if (item) engine::Object::Destroy(item.get());
  items.clear();
  // Written directly so that no deselect callback runs for destroyed items. If the old index
  // stayed, reopening with the same one would return early and leave the new item without its
  // highlight.
  selectedIndex_ = -1;
}

void ChangeGroupPopup::Show() {
  if (popupBase) QuarnExtension::ShowTransform(popupBase->transform());
}

void ChangeGroupPopup::Hide() {
  if (popupBase) QuarnExtension::HideTransform(popupBase->transform());
}

engine::GameObject* ChangeGroupPopup::ItemAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<size_t>(index)].get();
}

void ChangeGroupPopup::SetSelectedIndex(int32_t value) {
  if (value == selectedIndex_) return;
  auto* p = dynamic_cast<Params*>(GetParam());
  // During this callback SelectedIndex() still gives the old index; during the select callback it
  // gives the new one.
  if (selectedIndex_ >= 0 && p && p->deselectItemCallback)
    p->deselectItemCallback(this, selectedIndex_, ItemAt(selectedIndex_));
  const auto count = static_cast<int32_t>(items.size());
  // With no items, count - 1 is -1, so every value ends as no highlight.
  selectedIndex_ = value < 0 ? -1 : std::min(value, count - 1);
  if (p && p->selectItemCallback) p->selectItemCallback(this, selectedIndex_, ItemAt(selectedIndex_));
}

void ChangeGroupPopup::OnClickItem(engine::GameObject* item) {
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!item || !p) return;
  int16_t index = 0;
  const std::string& name = item->name();
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name must be a number that fits 16 bits: "1x" fails on the leftover text, and 32768
  // is out of range.
  if (ec != std::errc() || end != name.data() + name.size()) {
    Ext::DebugX::LogWarning("ChangeGroupPopup: item name is not a number: " + name);
    return;
  }
  if (PlaySound && !SelectSound.empty()) PlaySound(SelectSound);
  if (p->groupClickedCallback) p->groupClickedCallback(this, index, p->type);
}

void ChangeGroupPopup::OnClickHelp() {
  if (PlaySound && !SelectSound.empty()) PlaySound(SelectSound);
  auto* p = dynamic_cast<Params*>(GetParam());
  if (p && p->helpClickedCallback) p->helpClickedCallback(this);
}

}  // namespace gn
