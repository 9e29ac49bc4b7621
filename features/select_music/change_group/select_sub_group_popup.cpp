/*
 * Clones the item template once per index and keeps each clone's parts in step with its toggle.
 * The index travels in the clone's object name: OnBuild writes it there and OnValueChanged parses
 * it back to tell the opener which item turned on. The opening index has to be stored before the
 * first clone is made, because OnValueChanged already compares against it during the build.
 */
#include "features/select_music/change_group/select_sub_group_popup.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "foundation/debug_x.h"

namespace gn {

void SelectSubGroupPopup::OnBuild() {
  Popup::OnBuild();
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!p || !itemTemplate || !itemParent) return;
  itemTemplate->SetActive(false);
  openedIndex_ = p->selectedIndex;
  engine::Ref<SelectSubGroupPopup> self(this);
  for (int32_t i = 0; i < p->itemCount; ++i) {
    engine::GameObject* item = engine::Object::Instantiate(itemTemplate.get(), itemParent->transform());
    item->SetName(std::to_string(i));
    item->transform()->SetLocalScale({1, 1, 1});
    if (auto* rt = dynamic_cast<engine::RectTransform*>(item->transform()))
      rt->SetAnchoredPosition(ChangeGroupPopup::ItemPosition(i, itemRowCount, itemInterval));
    item->SetActive(true);
    items.emplace_back(item);
    if (auto* toggle = item->GetComponent<engine::Toggle>()) {
      // Cleared before the listener exists, so each clone starts off whatever the template's
      // state, and turning the opening one on below is a real change.
      toggle->SetIsOnWithoutNotify(false);
      engine::Ref<engine::Toggle> ref(toggle);
      toggle->onValueChanged().AddListener([self, ref](bool) {
        if (self && ref) self->OnValueChanged(ref.get());
      });
      OnValueChanged(toggle);  // the parts of an item that is off
    }
    // Runs while the item's toggle is still off; the opening item turns on only after the loop.
    if (p->createItemCallback) p->createItemCallback(this, i, item);
  }
  if (auto* area = contents ? dynamic_cast<engine::RectTransform*>(contents->transform()) : nullptr) {
    const float growth = ChangeGroupPopup::ContentsGrowth(p->itemCount, itemRowCount, itemInterval,
                                                          ChangeGroupPopup::ScrollAxis::Vertical);
    area->SetSizeDelta({area->sizeDelta().x, defaultContentsHeight + growth});
  }
  if (auto* base = dynamic_cast<engine::RectTransform*>(itemParent->transform()))
    base->SetAnchoredPosition({base->anchoredPosition().x, defaultItemBasePosY});
  // Notifies on purpose: the listener shows the item's on part and tells the opener. An index of
  // -1 or past the end leaves all toggles off.
  if (p->selectedIndex >= 0 && p->selectedIndex < static_cast<int32_t>(items.size()))
    if (auto* toggle = items[static_cast<size_t>(p->selectedIndex)]->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
}

void SelectSubGroupPopup::OnClose() {
  for (auto& item : items)
    if (item) engine::Object::Destroy(item.get());
  items.clear();
}

void SelectSubGroupPopup::OnValueChanged(engine::Toggle* toggle) {
  if (!toggle) return;
  engine::GameObject* item = toggle->gameObject();
  const std::string& name = item->name();
  int32_t index = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name must parse: "three" sets an error, while "3x" stops short of the end.
  if (ec != std::errc() || end != name.data() + name.size()) {
    Ext::DebugX::LogWarning("SelectSubGroupPopup: item name is not a number: " + name);
    return;
  }
  const bool on = toggle->isOn();
  if (engine::Transform* off = item->transform()->Find("Base/Off"))
    off->gameObject()->SetActive(!on && index != openedIndex_);
  if (engine::Transform* shown = item->transform()->Find("Base/On")) shown->gameObject()->SetActive(on);
  auto* p = dynamic_cast<Params*>(GetParam());
  if (on && p && p->valueChangedCallback) p->valueChangedCallback(this, index);
}

}  // namespace gn
