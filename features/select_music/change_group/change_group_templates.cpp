/*
 * Builds the popup screens for choosing a group or sub-group as object trees and registers each
 * under its resource path. BuildChooser makes both the group grid and the one-column member list,
 * so the two differ only in row count, spacing and item size. BuildInventorySubGroup makes the
 * variant that uses toggles and keeps its OK button. Each builder adds the popup component first,
 * lets BuildPopupFrame fill the common parts, moves those into place, and finally hands the
 * component an inactive item and the layout numbers that go with it.
 */
#include "features/select_music/change_group/change_group_templates.h"

#include <algorithm>
#include <string>

#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_builder.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/select_music/change_group/change_music_popup.h"
#include "features/select_music/change_group/select_sub_group_popup.h"
#include "features/select_music/change_group/sub_group_view.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// Sets the size alone; the other text settings keep the defaults of TextStyle, and callers change
// them on the returned copy.
ui::TextStyle Style(int size) {
  ui::TextStyle style;
  style.size = size;
  return style;
}

// The chooser: the notice frame without its OK button, a scrolled contents
// area and one item template. Each item carries an "Emblem" picture, a
// "Name" text and a "Selected" frame the opener fills and shows.
void BuildChooser(GameObject& root, int32_t rowCount, engine::Vector2 interval, engine::Vector2 itemSize) {
  // The component has to exist before BuildPopupFrame, which fills the contentsBase, titleBase and
  // button fields read just below.
  auto* pop = root.AddComponent<ChangeGroupPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& frame = *pop->contentsBase.get();
  ui::RectOf(frame)->SetSizeDelta({760, 560});
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, 240});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({350, 250});
  pop->btnOk.gameObject->SetActive(false);
  // The cache is emptied only after the button has been switched off, because the reference needed
  // for that is gone afterwards. From here on this popup has no OK button to address.
  pop->btnOk = ButtonCache();
  pop->messageBase->SetActive(false);

  GameObject* contents = ui::MakeChild(frame, "Contents", Place::Anchored({0.5f, 1}, {700, 440}, {0, -90}));
  // The first column's centre: the columns sit centred in the contents.
  const float firstColumn = -interval.x * static_cast<float>(std::max(rowCount - 1, 0)) / 2;
  // With three columns 230 apart firstColumn is -230 * 2 / 2 = -230, so the columns fall at -230,
  // 0 and 230. With one column it is 0. The max keeps a row count of 0 from shifting the start to
  // the right.
  GameObject* items = ui::MakeChild(*contents, "Items", Place::Anchored({0.5f, 1}, {700, 440}, {firstColumn, 0}));
  GameObject* item = ui::MakeChild(*items, "Item", Place::Anchored({0.5f, 1}, itemSize));
  ui::AddImage(*item, ui::Look::Of(Color(1, 1, 1, 0.08f)));
  item->AddComponent<engine::Button>();
  // The emblem is a square 20 shorter than the item, 130 for an item 150 tall, and sits 14 above
  // the middle to leave room for the name at the bottom edge.
  ui::MakeRawImage(*item, "Emblem", Place::Center({itemSize.y - 20, itemSize.y - 20}, {0, 14}), nullptr);
  ui::MakeText(*item, "Name", Place::Anchored({0.5f, 0}, {itemSize.x, 36}, {0, 2}), Style(20), "");
  ui::MakeImage(*item, "Selected", Place::Center(itemSize), ui::Look::Of(Color(1, 0.8f, 0.2f, 0.35f)))
      ->gameObject()
      ->SetActive(false);
  // The item is a pattern to copy, not an entry of its own, so it stays inactive.
  item->SetActive(false);

  auto help = ui::MakeButton(frame, "Help", Place::Center({72, 72}, {-350, 250}), ui::Look::Of(Color(0.3f, 0.5f, 0.9f)),
                             Style(36), "?");
  // Hidden by default in both choosers; helpButton below is the handle for showing it.
  help.button->gameObject()->SetActive(false);

  pop->itemTemplate = item;
  pop->itemParent = items;
  pop->contents = contents;
  pop->helpButton = help.button->gameObject();
  // These must be the same interval and row count that firstColumn was computed from, or the
  // columns would no longer sit centred.
  pop->itemInterval = interval;
  pop->itemRowCount = rowCount;
  pop->scrollAxis = ChangeGroupPopup::ScrollAxis::Vertical;
  // Repeats the 440 height of Contents and the 0 offset of Items above; change them together.
  pop->defaultContentsHeight = 440;
  pop->defaultItemBasePosY = 0;
}

// The inventory's member chooser: one toggle a sub-group, two a row, each
// with its "Base/On" and "Base/Off" looks, the emblem, the name and the mark
// of the sub-group shown now; OK below them.
void BuildInventorySubGroup(GameObject& root) {
  auto* pop = root.AddComponent<SelectSubGroupPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& frame = *pop->contentsBase.get();
  ui::RectOf(frame)->SetSizeDelta({640, 460});
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, 195});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({290, 205});
  // OK confirms the sub-group switched on; X and back leave the page as it was.
  ui::RectOf(*pop->btnOk.gameObject)->SetAnchoredPosition({0, -190});
  pop->messageBase->SetActive(false);

  GameObject* contents = ui::MakeChild(frame, "Contents", Place::Anchored({0.5f, 1}, {580, 300}, {0, -80}));
  // The first column's centre: two columns 290 apart sit centred in the contents.
  GameObject* items = ui::MakeChild(*contents, "Items", Place::Anchored({0.5f, 1}, {580, 360}, {-145, -55}));
  // The group sits on the parent of the items, and the toggle of the template item joins it, which
  // is what ties the choices together as one selection.
  auto* group = items->AddComponent<engine::ToggleGroup>();
  GameObject* item = ui::MakeChild(*items, "Item", Place::Anchored({0.5f, 1}, {270, 96}));
  ui::AddImage(*item, ui::Look::Of(Color(1, 1, 1, 0.02f)));
  auto* toggle = item->AddComponent<engine::Toggle>();
  toggle->SetGroup(group);
  GameObject* base = ui::MakeChild(*item, "Base", Place::Fill());
  ui::MakeImage(*base, "Off", Place::Fill(), ui::Look::Of(Color(0.22f, 0.24f, 0.32f, 1)));
  // Starts hidden so that an item first shows its "Off" look.
  ui::MakeImage(*base, "On", Place::Fill(), ui::Look::Of(Color(0.8f, 0.4f, 0.1f, 1)))->gameObject()->SetActive(false);
  auto* view = item->AddComponent<SubGroupView>();
  view->toggle = toggle;
  // groupImage and groupNameText are lists, and this template puts exactly one entry in each.
  view->groupImage.emplace_back(ui::MakeRawImage(*item, "Emblem", Place::Anchored({0, 0.5f}, {72, 72}, {48, 0}), nullptr));
  ui::TextStyle name = Style(20);
  name.alignment = engine::TextAnchor::MiddleLeft;
  view->groupNameText.emplace_back(ui::MakeText(*item, "Name", Place::Anchored({1, 0.5f}, {170, 40}, {-95, 0}), name, ""));
  view->selectedObject = ui::MakeImage(*item, "Selected", Place::Anchored({1, 1}, {18, 18}, {-14, -14}),
                                       ui::Look::Of(Color(1, 1, 1, 1)))
                             ->gameObject();
  view->selectedObject->SetActive(false);
  item->SetActive(false);

  pop->itemTemplate = item;
  pop->itemParent = items;
  pop->contents = contents;
  pop->itemInterval = {290, -106};
  pop->itemRowCount = 2;
  pop->defaultContentsHeight = 360;
  // The same -55 that Items was placed at above; the two have to agree.
  pop->defaultItemBasePosY = -55;
}

}  // namespace

// Has to run before one of these popups is loaded, since the paths are unknown to Resources until
// then. The song change popup is registered here too, so callers need only this one call.
void RegisterChangeGroupTemplates() {
  const std::string base(Popup::basePath);
  // Items 210 wide at a step of 230 leave gaps of 20, and three of them span 670 of the 700 wide
  // contents. The step down is negative because y grows upwards.
  engine::Resources::RegisterTemplate(base + kChangeGroupPopup,
                                      [](GameObject& root) { BuildChooser(root, 3, {230, -160}, {210, 150}); });
  // A single column needs no horizontal step; rows 140 apart leave 10 between items 130 tall.
  engine::Resources::RegisterTemplate(base + kSelectSubGroupPopup,
                                      [](GameObject& root) { BuildChooser(root, 1, {0, -140}, {620, 130}); });
  engine::Resources::RegisterTemplate(base + kInventorySelectSubGroupPopup, &BuildInventorySubGroup);
  RegisterChangeMusicTemplate();
}

}  // namespace gn
