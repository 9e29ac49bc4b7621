/*
 * Builds and runs a chooser that shows pictures as a grid of toggles, with an optional restore
 * element above it. OnBuild copies the item template, preselects one toggle and then fits the
 * frame, grid and buttons to the number of rows. A toggle switched on reaches SetSelectedIndex
 * through OnToggle, which is held back by isInit_ until the build is done, and the opener hears of
 * the change through its callbacks. OnClose destroys the copies, so that the next OnBuild appends
 * to an empty vector.
 */
#include "features/account/flows/change_profile_popup.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "app/ui/popup_templates.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/profile_view_template.h"
#include "foundation/debug_x.h"

namespace gn {

namespace {

// Null for a missing object as well as for one without a RectTransform, so callers need a single
// test for optional parts.
engine::RectTransform* Rect(engine::GameObject* object) {
  return object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
}

}  // namespace

void ChangeProfilePopup::OnBuild() {
  Popup::OnBuild();
  isInit_ = false;
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!p || !itemTemplate || !itemBase) return;
  itemTemplate->SetActive(false);
  engine::Ref<ChangeProfilePopup> self(this);
  // Despite its name, itemRowCount is the number of items in a row. At least 1, as it divides
  // below; with 4, item 5 lands in column 1 of row 1, at (150, -150).
  const int32_t perRow = std::max(itemRowCount, 1);
  selectedIndex_ = -1;
  for (int32_t i = 0; i < p->itemCount; ++i) {
    engine::GameObject* item = engine::Object::Instantiate(itemTemplate.get(), itemBase->transform());
    item->SetName(std::to_string(i));
    item->transform()->SetLocalScale({1, 1, 1});
    if (auto* rt = Rect(item))
      rt->SetAnchoredPosition({itemInterval.x * static_cast<float>(i % perRow),
                               -itemInterval.y * static_cast<float>(i / perRow)});
    item->SetActive(true);
    items.emplace_back(item);
    if (auto* toggle = item->GetComponent<engine::Toggle>()) {
      if (toggleGroup) toggle->SetGroup(toggleGroup.get());
      toggle->SetIsOnWithoutNotify(false);
      engine::Ref<engine::GameObject> ref(item);
      toggle->onValueChanged().AddListener([self, ref](bool on) {
        if (self && ref) self->OnToggle(ref.get(), on);
      });
    }
    if (p->createItemCallback) p->createItemCallback(this, i, item);
  }
  // The preselected toggle is on before the build counts as done: no
  // selection callbacks for it.
  if (p->selectedIndex >= 0 && p->selectedIndex < p->itemCount) {
    if (auto* toggle = items[static_cast<size_t>(p->selectedIndex)]->GetComponent<engine::Toggle>())
      toggle->SetIsOnWithoutNotify(true);
    // Set directly instead of through SetSelectedIndex, which would run the callbacks. An index
    // out of range leaves -1 and no toggle on.
    selectedIndex_ = p->selectedIndex;
  }
  // The height change caused by the restore element: 0 when it is shown or the template has none,
  // -211 when it is hidden.
  float extra = 0;
  if (restore) {
    if (!p->useRestore) {
      restore->SetActive(false);
      extra = -defaultRestoreHeight;
    } else {
      restore->SetActive(true);
      if (p->createRestoreCallback) p->createRestoreCallback(this, restore.get());
      // The restore element belongs to the popup and outlives OnClose, unlike the items. Without
      // restoreBound_ each new build would add another listener, and one tap would call the opener
      // several times.
      if (auto* button = restore->GetComponent<engine::Button>(); button && !restoreBound_) {
        button->onClick().AddListener([self] {
          if (self) self->OnClickRestore();
        });
        restoreBound_ = true;
      }
    }
  }
  // Rows beyond the first, from the last item's index: 8 items at 4 per row give 7 / 4 = 1, 9 give
  // 2. An empty list counts as one item, so the result is never negative.
  const float rowsBelow = itemInterval.y * static_cast<float>((std::max(p->itemCount, 1) - 1) / perRow);
  const float height = defaultContentsHeight + extra + rowsBelow;
  SetContentsHeight(height);
  if (auto* bg = Rect(background.get())) bg->SetSizeDelta({bg->sizeDelta().x, height - contentsPaddingHeight});
  // The frame grows and shrinks about its middle, so half of each change goes to the grid and half
  // to the buttons. A second row moves the grid up 75 and the buttons down 75; a hidden restore
  // element moves the grid up 105.5 and the buttons up as much. Starting from the defaults keeps
  // repeated builds from adding up.
  if (auto* base = Rect(itemBase.get()))
    base->SetAnchoredPosition({base->anchoredPosition().x, defaultItemBasePosY - extra * 0.5f + rowsBelow * 0.5f});
  const float buttonY = defaultBtnPosY - rowsBelow * 0.5f - extra * 0.5f;
  // OK stands beside Cancel when there is one, otherwise alone in the middle.
  if (auto* ok = Rect(btnOk.gameObject.get())) ok->SetAnchoredPosition({p->isCancellable ? 132.0f : 0.0f, buttonY});
  if (auto* cancel = Rect(btnCancel.gameObject.get())) cancel->SetAnchoredPosition({-132, buttonY});
  SetBtnCancelVisible(p->isCancellable);
  // Covers the preselection only; SetSelectedIndex does not touch the OK button.
  SetBtnOkEnable(selectedIndex_ != -1);
  isInit_ = true;
}

void ChangeProfilePopup::OnClose() {
  for (auto& item : items)
    if (item) engine::Object::Destroy(item.get());
  items.clear();
  selectedIndex_ = -1;
  isInit_ = false;
}

engine::GameObject* ChangeProfilePopup::ItemAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<size_t>(index)].get();
}

// Has no test for an unchanged value: the same index again runs both callbacks again. OnToggle
// does that test for taps.
void ChangeProfilePopup::SetSelectedIndex(int32_t value) {
  auto* p = dynamic_cast<Params*>(GetParam());
  if (selectedIndex_ >= 0 && p && p->deselectItemCallback)
    p->deselectItemCallback(this, selectedIndex_, ItemAt(selectedIndex_));
  const auto count = static_cast<int32_t>(items.size());
  // Clamps to the nearest end: with five items 9 selects the last one, index 4, and any negative
  // value gives -1. With no items both bounds are -1.
  selectedIndex_ = std::clamp(value, -1, count - 1);
  // When the call does not come from a tap the toggle is still off. It is switched on without
  // notice, so OnToggle is not entered again.
  if (engine::GameObject* item = ItemAt(selectedIndex_))
    if (auto* toggle = item->GetComponent<engine::Toggle>(); toggle && !toggle->isOn()) toggle->SetIsOnWithoutNotify(true);
  // Runs for -1 too, with a null item, so the callback has to accept that.
  if (p && p->selectItemCallback) p->selectItemCallback(this, selectedIndex_, ItemAt(selectedIndex_));
}

// Only switching on counts. When the choice moves from 1 to 3, the off event of 1 is ignored and
// its deselect callback comes from SetSelectedIndex.
void ChangeProfilePopup::OnToggle(engine::GameObject* item, bool on) {
  if (!isInit_ || !on || !item) return;
  int32_t index = 0;
  const std::string& name = item->name();
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  if (ec != std::errc() || end != name.data() + name.size()) {
    Ext::DebugX::LogWarning("ChangeProfilePopup: item name is not a number: " + name);
    return;
  }
  if (index != selectedIndex_) SetSelectedIndex(index);
}

// Leaves the selection as it is; what restoring means is up to the opener's callback.
void ChangeProfilePopup::OnClickRestore() {
  auto* p = dynamic_cast<Params*>(GetParam());
  if (p && p->restoreCallback) p->restoreCallback(this);
}

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// The chooser: the two-button frame, the restore element (the current
// portrait) above a grid of portrait toggles, each with a "Select" frame.
void BuildChooser(GameObject& root) {
  auto* pop = root.AddComponent<ChangeProfilePopup>();
  BuildPopupFrame(root, *pop, true, 1);
  GameObject& frame = *pop->contentsBase.get();
  pop->messageBase->SetActive(false);
  GameObject* bg = ui::MakeImage(frame, "Background", Place::Center({680, 300}, {0, 0}),
                                 ui::Look::Of(Color(0, 0, 0, 0.2f)))->gameObject();
  GameObject* restore = ui::MakeChild(frame, "Restore", Place::Center({600, 160}, {0, 170}));
  ui::AddImage(*restore, ui::Look::Of(Color(1, 1, 1, 0.05f)));
  restore->AddComponent<engine::Button>();
  GameObject* restoreHolder = ui::MakeChild(*restore, "Profile", Place::Fill());
  BuildProfileView(*restoreHolder, "Profile", {120, 120}, {0, 0}, false);
  ui::MakeImage(*restore, "Select", Place::Center({136, 136}), ui::Look::Of(Color(1, 0.8f, 0.2f, 0.35f)))
      ->gameObject()
      ->SetActive(false);

  // The items are centred on this element, so with x at -225, half of three steps of 150, the four
  // columns stand at -225, -75, 75 and 225, even about the middle.
  GameObject* items = ui::MakeChild(frame, "Items", Place::Anchored({0.5f, 0.5f}, {586, 10}, {-225, 40}));
  auto* group = items->AddComponent<engine::ToggleGroup>();
  auto toggle = ui::MakeToggle(*items, "Item", Place::Center({136, 136}), ui::Look::Of(Color(1, 1, 1, 0.05f)),
                               ui::Look::Of(Color(1, 1, 1, 0)), {}, "", group, false);
  GameObject* item = toggle.toggle->gameObject();
  GameObject* holder = ui::MakeChild(*item, "Profile", Place::Fill());
  BuildProfileView(*holder, "Profile", {128, 128}, {0, 0}, false);
  ui::MakeImage(*item, "Select", Place::Center({136, 136}), ui::Look::Of(Color(1, 0.8f, 0.2f, 0.35f)))
      ->gameObject()
      ->SetActive(false);
  item->SetActive(false);

  pop->itemBase = items;
  pop->itemTemplate = item;
  pop->restore = restore;
  pop->background = bg;
  pop->toggleGroup = group;
  pop->itemRowCount = 4;
  pop->itemInterval = {150, 150};
  pop->defaultRestoreHeight = 211;
  pop->contentsPaddingHeight = 50;
  // 360 stands in when the frame reports no default height.
  pop->defaultContentsHeight = pop->ContentsDefaultHeight() > 0 ? pop->ContentsDefaultHeight() : 360;
  pop->defaultItemBasePosY = 40;
  // Read from the finished frame, so OnBuild can shift the buttons from where the frame first put
  // them.
  pop->defaultBtnPosY = ui::RectOf(*pop->btnOk.gameObject)->anchoredPosition().y;
}

}  // namespace

// Hands over BuildChooser without running it; the path has to match the one the popup is opened
// by.
void RegisterChangeProfileTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(ChangeProfilePopup::kResource),
                                      &BuildChooser);
}

}  // namespace gn
