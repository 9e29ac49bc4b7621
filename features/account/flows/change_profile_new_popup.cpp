/*
 * Builds and runs a scrolling list of profile pictures split into artist sections. OnBuild copies
 * the item and header templates, lets the opener's callbacks fill them and say where a section
 * begins, and places both while a Cursor counts rows and sections. A tap goes from the item's
 * button through OnClickProfile to the opener and does not move the selection by itself; that is
 * done by SetSelectedIndex, which reports through the deselect and select callbacks. OnClose has
 * to empty the vectors, because OnBuild appends to them. BuildList makes the template all this
 * works on.
 */
#include "features/account/flows/change_profile_new_popup.h"

#include <charconv>
#include <string>

#include "app/ui/kit/quarn_extension.h"
#include "app/ui/popup_templates.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/profile_view_template.h"
#include "features/card_book/emblem.h"
#include "foundation/debug_x.h"

namespace gn {

// A section's last row is not in finishedRows: its height is part of artistIntervalY. The first
// section adds no interval, hence sections - 1. With two sections begun, no finished rows and
// column 1, the place is (150, -234).
engine::Vector2 ChangeProfileNewPopup::ItemPlace(const Cursor& at) const {
  const float sectionsAbove = at.sections > 0 ? artistIntervalY * static_cast<float>(at.sections - 1) : 0;
  return {itemInterval.x * static_cast<float>(at.column),
          -(itemInterval.y * static_cast<float>(at.finishedRows + at.row) + sectionsAbove)};
}

void ChangeProfileNewPopup::OnBuild() {
  Popup::OnBuild();
  isInit_ = false;
  auto* p = dynamic_cast<Params*>(GetParam());
  // The Cancel button is always there; OK only while something is selected.
  SetBtnCancelVisible(true);
  SetBtnOkVisible(false);
  // Cancel is already shown and OK hidden here, so without parameters or template parts the popup
  // is an empty list that still offers Cancel.
  if (!p || !p->createItemCallback || !itemTemplate || !eachArtist || !itemBase) return;
  itemTemplate->SetActive(false);
  eachArtist->SetActive(false);
  engine::Ref<ChangeProfileNewPopup> self(this);
  engine::GameObject* headerParent = contents ? contents.get() : itemBase.get();
  Cursor at;
  for (int32_t i = 0; i < p->itemCount; ++i) {
    engine::GameObject* item = engine::Object::Instantiate(itemTemplate.get(), itemBase->transform());
    item->SetName(std::to_string(i));
    item->transform()->SetLocalScale({1, 1, 1});
    auto* rt = dynamic_cast<engine::RectTransform*>(item->transform());
    if (rt) rt->SetAnchoredPosition(ItemPlace(at));
    item->SetActive(true);
    items.emplace_back(item);
    if (auto* button = item->GetComponent<engine::Button>()) {
      engine::Ref<engine::GameObject> ref(item);
      button->onClick().AddListener([self, ref] {
        if (self && ref) self->OnClickProfile(ref.get());
      });
    }
    // The callback decides the item's section, so it runs before the cursor moves on. If pictures
    // 0 to 2 belong to one artist, picture 3 is first put at (450, 0), then moved to (0, -234)
    // when the callback answers false.
    if (!p->createItemCallback(this, i, item)) {
      // A new artist starts here: its header, then its first row.
      at.finishedRows += at.row;
      // sections does not count the new one yet, so the first header gets y = 0. After a first
      // section of five pictures finishedRows is 1, and the second starts at 150 + 234 = 384.
      const float y = itemInterval.y * static_cast<float>(at.finishedRows) + artistIntervalY * static_cast<float>(at.sections);
      if (rt) rt->SetAnchoredPosition({0, -y});
      engine::GameObject* header = engine::Object::Instantiate(eachArtist.get(), headerParent->transform());
      header->SetName("EachArtist" + std::to_string(i));
      header->transform()->SetLocalScale({1, 1, 1});
      // Headers normally hang under contents, items under itemBase, so the same y counts from
      // different bases: with the template's numbers the first header is at -7 and itemBase at
      // -94.
      if (auto* hr = dynamic_cast<engine::RectTransform*>(header->transform()))
        hr->SetAnchoredPosition({hr->anchoredPosition().x, defaultArtistBasePosY - y});
      header->SetActive(true);
      headers.emplace_back(header);
      if (p->createArtistCallback) p->createArtistCallback(this, i, header);
      ++at.sections;
      // The item that opened the section takes column 0; the increment below leaves column 1 for
      // the next.
      at.column = 0;
      at.row = 0;
    }
    ++at.column;
    if (itemColumnCount > 0 && at.column >= itemColumnCount) {
      ++at.row;
      at.column = 0;
    }
  }
  // Cleared so that a preselected index counts as a change. Its select callback runs during the
  // build, without sound because isInit_ is still false.
  selectedIndex_ = -1;
  SetSelectedIndex(p->selectedIndex, false);
  SetBtnXVisible(selectedIndex_ >= 0);
  // The default height already covers the first section's header and first row. Two sections of
  // one row each give 254 + 234 = 488.
  contentsHeight_ = defaultContentsHeight + itemInterval.y * static_cast<float>(at.finishedRows + at.row) +
                    (at.sections > 0 ? artistIntervalY * static_cast<float>(at.sections - 1) : 0);
  if (auto* area = contents ? dynamic_cast<engine::RectTransform*>(contents->transform()) : nullptr)
    area->SetSizeDelta({area->sizeDelta().x, contentsHeight_});
  if (auto* base = dynamic_cast<engine::RectTransform*>(itemBase->transform()))
    base->SetAnchoredPosition({base->anchoredPosition().x, defaultItemBasePosY});
  isInit_ = true;
}

void ChangeProfileNewPopup::OnClose() {
  for (auto& item : items)
    if (item) engine::Object::Destroy(item.get());
  for (auto& header : headers)
    if (header) engine::Object::Destroy(header.get());
  items.clear();
  headers.clear();
  selectedIndex_ = -1;
  isInit_ = false;
}

// Show and Hide act on popupBase alone, so items, headers and selection stay as built while the
// list is out of view.
void ChangeProfileNewPopup::Show() {
  if (popupBase) QuarnExtension::ShowTransform(popupBase->transform());
}

void ChangeProfileNewPopup::Hide() {
  if (popupBase) QuarnExtension::HideTransform(popupBase->transform());
}

// The back key closes the list like Cancel, whatever the back-key lock.
void ChangeProfileNewPopup::OnBack() {
  if (!IsOpened()) return;
  // Both flags are cleared before Close, so that the close counts as neither OK nor X.
  SetIsOK(false);
  SetIsX(false);
  Close();
}

void ChangeProfileNewPopup::OnBackBtnClick() {
  if (PlaySound && !CancelSound.empty()) PlaySound(CancelSound);
  OnBack();
}

// Null for -1 or an index past the end. The sign is tested first because a negative index cast to
// size_t becomes a huge number.
engine::GameObject* ChangeProfileNewPopup::ItemAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<size_t>(index)].get();
}

// The deselect callback still reads the old index from selectedIndex(), the select callback the
// new one. With five items, 7 becomes -1: the old picture is deselected, no select callback runs
// and OK is hidden.
void ChangeProfileNewPopup::SetSelectedIndex(int32_t value, bool sound) {
  if (value == selectedIndex_) return;
  auto* p = dynamic_cast<Params*>(GetParam());
  if (isInit_ && sound && PlaySound && !SelectSound.empty()) PlaySound(SelectSound);
  if (selectedIndex_ >= 0 && p && p->deselectItemCallback)
    p->deselectItemCallback(this, selectedIndex_, ItemAt(selectedIndex_));
  const auto count = static_cast<int32_t>(items.size());
  selectedIndex_ = value >= 0 && value < count ? value : -1;
  if (selectedIndex_ >= 0 && p && p->selectItemCallback)
    p->selectItemCallback(this, selectedIndex_, ItemAt(selectedIndex_));
  SetBtnOkVisible(selectedIndex_ >= 0);
}

void ChangeProfileNewPopup::OnClickProfile(engine::GameObject* item) {
  if (PlaySound && !SelectSound.empty()) PlaySound(SelectSound);
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!item || !p) return;
  int32_t index = 0;
  const std::string& name = item->name();
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name must be a number: "12" passes, "12a" stops early and an empty name is an error.
  // An item renamed to anything else no longer answers taps.
  if (ec != std::errc() || end != name.data() + name.size()) {
    Ext::DebugX::LogWarning("ChangeProfileNewPopup: item name is not a number: " + name);
    return;
  }
  if (index != selectedIndex_ && p->profileClickedCallback) p->profileClickedCallback(this, index, item);
}

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// The list: the notice frame widened, a vertical scroll view over the
// message area, the picture item (a button holding "Profile/Profile") and
// the section header (an artist's name and birthday).
void BuildList(GameObject& root) {
  auto* pop = root.AddComponent<ChangeProfileNewPopup>();
  // Comes first because it sets up the frame parts that the lines below move and hide.
  BuildPopupFrame(root, *pop, true, 1);
  GameObject& frame = *pop->contentsBase.get();
  ui::RectOf(frame)->SetSizeDelta({760, 600});
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, 262});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({350, 270});
  pop->messageBase->SetActive(false);
  ui::RectOf(*pop->btnOk.gameObject)->SetAnchoredPosition({140, -252});
  ui::RectOf(*pop->btnCancel.gameObject)->SetAnchoredPosition({-140, -252});

  // No automatic layout: OnBuild places the items and headers and sets the contents' height
  // itself.
  ui::ScrollViewParts scroll = ui::MakeScrollView(frame, "Scroller", Place::Anchored({0.5f, 1}, {700, 420}, {0, -84}),
                                                  true, ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0.25f)));
  GameObject* content = scroll.content->gameObject();
  // 586 is three column steps of 150 plus the last picture's 136; with 57 on either side it fills
  // the scroll view's 700. Change these together with itemColumnCount and itemInterval.
  GameObject* items = ui::MakeChild(*content, "Items", Place::Anchored({0, 1}, {586, 10}, {57, 0}));

  GameObject* item = ui::MakeChild(*items, "Item", Place::Anchored({0, 1}, {136, 136}));
  ui::AddImage(*item, ui::Look::Of(Color(1, 1, 1, 0.001f)));
  item->AddComponent<engine::Button>();
  GameObject* holder = ui::MakeChild(*item, "Profile", Place::Fill());
  BuildProfileView(*holder, "Profile", {128, 128}, {0, 0}, false);
  item->SetActive(false);

  GameObject* header = ui::MakeChild(*content, "EachArtist", Place::Anchored({0.5f, 1}, {680, 70}));
  ui::AddImage(*header, ui::Look::Of(Color(1, 1, 1, 0.06f)));
  auto* each = header->AddComponent<EachArtist>();
  // The name from the left edge, the birthday at the right edge: apart.
  each->artistName = ui::MakeText(*header, "Name", Place::Anchored({0, 0.5f}, {420, 40}, {24, 0}),
                                  {.size = 26, .alignment = engine::TextAnchor::MiddleLeft}, "");
  each->groupDate = ui::MakeText(*header, "Date", Place::Anchored({1, 0.5f}, {200, 36}, {-24, 0}),
                                 {.size = 22, .color = Color(0.75f, 0.8f, 0.9f, 1), .alignment = engine::TextAnchor::MiddleRight},
                                 "");
  header->SetActive(false);

  pop->itemBase = items;
  pop->itemTemplate = item;
  pop->eachArtist = header;
  pop->contents = content;
  pop->itemColumnCount = 4;
  pop->itemInterval = {150, 150};
  // 150 for a section's last row plus 84 for the next header, the same 84 as in the defaults
  // below.
  pop->artistIntervalY = 234;
  pop->contentsPaddingHeight = 50;
  pop->defaultContentsHeight = 84 + 150 + 20;
  pop->defaultItemBasePosY = -84 - 10;
  pop->defaultArtistBasePosY = -42 + 35;
}

}  // namespace

void RegisterChangeProfileNewTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(ChangeProfileNewPopup::kResource),
                                      &BuildList);
}

}  // namespace gn
