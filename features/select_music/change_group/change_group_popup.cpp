#include "features/select_music/change_group/change_group_popup.h"

#include <charconv>
#include <string>

#include "app/ui/kit/quarn_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"

namespace gn {

void ChangeGroupPopup::OnBuild() {
  Popup::OnBuild();
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!p || !itemTemplate || !itemParent) return;
  itemTemplate->SetActive(false);
  int32_t column = 0, row = 0;
  engine::Ref<ChangeGroupPopup> self(this);
  for (int32_t i = 0; i < p->itemCount; ++i) {
    engine::GameObject* item = engine::Object::Instantiate(itemTemplate.get(), itemParent->transform());
    item->SetName(std::to_string(i));
    item->transform()->SetLocalScale({1, 1, 1});
    if (auto* rt = dynamic_cast<engine::RectTransform*>(item->transform()))
      rt->SetAnchoredPosition({itemInterval.x * static_cast<float>(column), itemInterval.y * static_cast<float>(row)});
    item->SetActive(true);
    items.emplace_back(item);
    if (auto* button = item->GetComponent<engine::Button>()) {
      engine::Ref<engine::GameObject> ref(item);
      button->onClick().AddListener([self, ref] {
        if (self && ref) self->OnClickItem(ref.get());
      });
    }
    if (p->createItemCallback) p->createItemCallback(this, i, item);
    if (itemRowCount > 0 && column + 1 >= itemRowCount) {
      ++row;
      column = 0;
    } else {
      ++column;
    }
  }
}

void ChangeGroupPopup::OnClose() {
  for (auto& item : items)
    if (item) engine::Object::Destroy(item.get());
  items.clear();
}

void ChangeGroupPopup::Show() {
  if (popupBase) QuarnExtension::ShowTransform(popupBase->transform());
}

void ChangeGroupPopup::Hide() {
  if (popupBase) QuarnExtension::HideTransform(popupBase->transform());
}

void ChangeGroupPopup::OnClickItem(engine::GameObject* item) {
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!item || !p) return;
  int32_t index = 0;
  const std::string& name = item->name();
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  if (ec != std::errc() || end != name.data() + name.size()) return;
  if (PlaySound && !SelectSound.empty()) PlaySound(SelectSound);
  if (p->groupClickedCallback) p->groupClickedCallback(this, index, p->kind);
}

}  // namespace gn
