/*
 * Lays out a scrolling grid of cards with group and theme headers, and above it a menu row with
 * arrow buttons. What the entries show comes from the handlers in the popup's parameters, while
 * this code makes copies of hidden templates and places them. Building makes the menu first and
 * then the items; a menu choice calls the click handler, which can come back through RefreshItem
 * to replace the items alone. The second half builds the template objects, whose child names are
 * the paths that the handlers and the layout code look up. The template has to be registered
 * before the popup can be opened by its name.
 */
#include "features/card_book/card_pack_preview_popup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "app/ui/popup_templates.h"
#include "data/asset/asset_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_widget_templates.h"

namespace gn {

namespace {

using engine::GameObject;
using engine::RectTransform;
namespace ui = engine::ui;

// Passes null through, so the placing helpers can be given an object that was not made.
RectTransform* RectOf(GameObject* go) { return go ? ui::RectOf(*go) : nullptr; }

void SetPosition(GameObject* go, engine::Vector2 at) {
  if (RectTransform* rt = RectOf(go)) rt->SetAnchoredPosition(at);
}

// A copy of a hidden template beside it, named and shown.
GameObject* MakeFrom(const engine::Ref<GameObject>& tmpl, std::string name) {
  if (!tmpl) return nullptr;
  GameObject* made = engine::Object::Instantiate(tmpl.get(), tmpl->transform()->parent());
  made->SetName(std::move(name));
  made->SetActive(true);
  return made;
}

void ShowChild(GameObject* go, std::string_view path, bool on) {
  if (!go) return;
  if (engine::Transform* t = go->transform()->Find(path)) t->gameObject()->SetActive(on);
}

// Skips objects that are already gone and empties the list, so a second call finds nothing to do.
void DestroyAll(std::vector<engine::Ref<GameObject>>& list) {
  for (auto& go : list)
    if (go) engine::Object::Destroy(go.get());
  list.clear();
}

// Reads the number OnBuild gave as the name: "5" gives 5. A name that does not start with a number
// leaves n at -1, because from_chars does not touch it on failure.
int32_t NameNumber(const GameObject* go) {
  int32_t n = -1;
  if (!go) return n;
  const std::string& name = go->name();
  std::from_chars(name.data(), name.data() + name.size(), n);
  return n;
}

void PlaySelect() {
  if (Popup::PlaySound) Popup::PlaySound(AssetControl::SOUND_SELECT);
}

}  // namespace

void CardPackPreviewPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(background, itemBase, groupTemplate, themeTemplate, itemTemplate, lineTemplate, contents, menuScroll,
    menuBackground, menuTemplate, menuFrame, menuItemBase);
  for (auto* list : {&menuObjects_, &itemObjects_, &groupObjects_, &themeObjects_, &lineObjects_})
    for (auto& go : *list) v(go);
}

void CardPackPreviewPopup::OnAwake() {
  // Each popup's own objects; a copied popup starts without any.
  menuObjects_.clear();
  itemObjects_.clear();
  groupObjects_.clear();
  themeObjects_.clear();
  lineObjects_.clear();
  // The listeners hold a Ref and check it on each tap instead of capturing a bare `this`.
  engine::Ref<CardPackPreviewPopup> self(this);
  for (const char* name : {"LeftButton", "RightButton"}) {
    engine::Transform* t = contentsBase ? contentsBase->transform()->Find(std::string("Menu/") + name) : nullptr;
    engine::Button* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    // A template without one of the arrows still works with the other.
    if (!button) continue;
    engine::Ref<GameObject> go(t->gameObject());
    button->onClick().AddListener([self, go] {
      if (CardPackPreviewPopup* p = self.get()) p->OnArrow(go.get());
    });
  }
}

void CardPackPreviewPopup::OnBuild() {
  Popup::OnBuild();
  // Clears the entries of an earlier build, which would otherwise stay beneath the new ones.
  DestroyMenu();
  Params* p = P();
  const int32_t groups = p ? std::max(p->groupSize, 0) : 0;
  if (menuTemplate) {
    menuTemplate->SetActive(false);
    engine::Ref<CardPackPreviewPopup> self(this);
    // Runs up to and including `groups`, because entry 0 stands for all cards: five groups make
    // six entries.
    for (int32_t i = 0; i <= groups; ++i) {
      GameObject* entry = MakeFrom(menuTemplate, std::to_string(i));
      SetPosition(entry, {menuIntervalX * static_cast<float>(i), 0});
      entry->transform()->SetLocalScale({1, 1, 1});
      menuObjects_.emplace_back(entry);
      if (auto* toggle = entry->GetComponent<engine::Toggle>()) {
        // Switched off before the listener is added and without notifying, so building the menu
        // plays no sound and triggers no refresh.
        toggle->SetIsOnWithoutNotify(false);
        engine::Ref<GameObject> ref(entry);
        toggle->onValueChanged().AddListener([self, ref](bool on) {
          if (CardPackPreviewPopup* pop = self.get()) pop->OnMenuToggle(ref.get(), on);
        });
      }
      // Must come before the handler below, which shows this emblem again for the entry chosen
      // from the start.
      ShowChild(entry, "BoxOn/Emblem", false);
      if (p && p->createMenuCallback) p->createMenuCallback(this, i, entry);
    }
    // The frame grows with the entries but does not get narrower than the default. With an
    // interval of 100 and a default width of 400, five groups need 600 and two groups stay at 400.
    const float width = std::max(defaultMenuWidth, menuIntervalX * static_cast<float>(groups + 1));
    for (const auto& rt : {menuFrame, menuBackground})
      if (rt) rt->SetSizeDelta({width, rt->sizeDelta().y});
    // Half an interval puts entry i at the middle of its own cell, (i + 0.5) intervals from the
    // left edge.
    if (menuItemBase) menuItemBase->SetAnchoredPosition({menuIntervalX * 0.5f, menuItemBase->anchoredPosition().y});
    if (menuScroll) menuScroll->SetHorizontalNormalizedPosition(0);
  }
  RefreshItem(p ? p->itemSize : 0);
}

// Walks the items once from index 0, asks the handler for each one's kind and places headers, gaps
// and lines as the answers come. The set of handlers and templates is checked before anything is
// destroyed, so an incomplete set leaves the current layout standing.
void CardPackPreviewPopup::RefreshItem(int32_t count) {
  Params* p = P();
  if (!p || !p->createItemCallback || !p->createGroupCallback || !p->createThemeCallback || !p->createMenuCallback)
    return;
  if (!groupTemplate || !themeTemplate || !itemTemplate || !lineTemplate) return;
  DestroyItems();
  for (const auto& t : {groupTemplate, themeTemplate, itemTemplate, lineTemplate}) t->SetActive(false);

  // G and T count the group and theme headers so far. B is the first row of the current block, A
  // the rows filled within it and C the next free column, so the next item goes to row A + B.
  int32_t G = 0, T = 0, B = 0, A = 0, C = 0;
  auto offset = [&](int32_t row) {
    // The first group and the first theme add no gap. Row 2 after two groups and three themes lies
    // at two row heights, one group gap and two theme gaps.
    float y = itemInterval.y * static_cast<float>(row);
    if (G > 1) y += groupIntervalY * static_cast<float>(G - 1);
    if (T > 1) y += themeIntervalY * static_cast<float>(T - 1);
    return y;
  };
  // The block of a new theme or group starts on the next row, unless the
  // current row holds nothing yet.
  auto nextBlock = [&] {
    // With eight columns, eight cards from row 0 leave A = 1 and C = 0, so the next block takes
    // row 1. Nine cards leave A = 1 and C = 1, and it takes row 2.
    if (!(C == 0 && A > 0)) B = A + B + 1;
    else B = A + B;
    A = 0;
    C = 0;
  };
  for (int32_t k = 0; k < count; ++k) {
    GameObject* item = MakeFrom(itemTemplate, std::to_string(k));
    itemObjects_.emplace_back(item);
    // A first guess that the item simply continues the row. A new theme or group moves it below,
    // once the handler has told its kind.
    SetPosition(item, {itemInterval.x * static_cast<float>(C), -offset(A + B)});
    const RET_CREATE_ITEM kind = p->createItemCallback(this, k, item);
    if (kind == RET_CREATE_ITEM::Theme) {
      // Raised before the offsets are taken, so the gap above the new header is included.
      T += 1;
      nextBlock();
      SetPosition(item, {0, -offset(B)});
      GameObject* theme = MakeFrom(themeTemplate, "Theme" + std::to_string(T));
      themeObjects_.emplace_back(theme);
      SetPosition(theme, {0, defaultThemePosY - offset(B)});
      p->createThemeCallback(this, k, theme);
      ShowChild(theme, "Line", true);
    } else if (kind == RET_CREATE_ITEM::Group) {
      if (G > 0) {
        // The last row that holds cards: when the previous card has just filled a row, A + B
        // already points at the empty one after it.
        const int32_t last = (C == 0 && A > 0) ? A + B - 1 : A + B;
        GameObject* line = MakeFrom(lineTemplate, "Line" + std::to_string(G));
        lineObjects_.emplace_back(line);
        // Measured before G, T and the block change, because the line belongs under the old group,
        // not behind the new group's gap.
        SetPosition(line, {0, defaultLinePosY - offset(last)});
        nextBlock();
      }
      G += 1;
      // A group starts with a theme header as well, so one Group item adds a group gap and a theme
      // gap.
      T += 1;
      SetPosition(item, {0, -offset(B)});
      GameObject* group = MakeFrom(groupTemplate, "Group" + std::to_string(G));
      groupObjects_.emplace_back(group);
      SetPosition(group, {0, defaultGroupPosY - offset(B)});
      p->createGroupCallback(this, k, group);
      GameObject* theme = MakeFrom(themeTemplate, "Theme" + std::to_string(T));
      themeObjects_.emplace_back(theme);
      // This header is placed relative to the group header above it, unlike a theme that starts
      // within a group.
      SetPosition(theme, {0, defaultGroupPosY - offset(B) + defaultThemePosY});
      p->createThemeCallback(this, k, theme);
      ShowChild(theme, "Line", false);
    }
    // Normal and End both arrive here without any extra work; the layout treats them alike.
    C += 1;
    // A column count of zero or less puts the items in one endless row.
    if (itemColumnCount > 0 && C >= itemColumnCount) {
      A += 1;
      C = 0;
    }
  }
  // The offset of the row with the next free place. In three columns, two cards add no height,
  // while three cards add one row height because the next card would start a new row.
  const float total = offset(A + B);
  if (contents) contents->SetSizeDelta({contents->sizeDelta().x, defaultContentsHeight + total});
  if (background) {
    background->SetAnchoredPosition({background->anchoredPosition().x, contentsStartPadding});
    background->SetSizeDelta(
        {background->sizeDelta().x, defaultContentsHeight + total + contentsStartPadding - contentsEndPadding});
  }
  // Sets the height and keeps the x position the template gave.
  SetPosition(itemBase.get(), {RectOf(itemBase.get()) ? RectOf(itemBase.get())->anchoredPosition().x : 0,
                               defaultItemPosY});
}

// Keeps a single entry chosen and passes the choice on. Switching the others off sends no
// notification, so this method does not run again for them and one sound is played. Their emblems
// are therefore hidden by hand.
void CardPackPreviewPopup::OnMenuToggle(GameObject* entry, bool isOn) {
  if (!entry) return;
  ShowChild(entry, "BoxOn/Emblem", isOn);
  if (!isOn) return;
  // One entry is chosen at a time.
  for (const auto& other : menuObjects_)
    if (other && other.get() != entry)
      if (auto* toggle = other->GetComponent<engine::Toggle>(); toggle && toggle->isOn()) {
        toggle->SetIsOnWithoutNotify(false);
        ShowChild(other.get(), "BoxOn/Emblem", false);
      }
  PlaySelect();
  Params* p = P();
  // The index comes from the entry's name, so renaming menu entries would break the choice.
  if (p && p->clickedMenuCallback) p->clickedMenuCallback(this, NameNumber(entry));
}

void CardPackPreviewPopup::OnArrow(const GameObject* button) {
  PlaySelect();
  // The sound has been played by now, so a tap is heard even when there is nothing to scroll.
  if (!menuScroll || menuIntervalX <= 0) return;
  Params* p = P();
  const int32_t entries = (p ? std::max(p->groupSize, 0) : 0) + 1;
  // Rounds to the nearest whole entry: 400 / 100 gives 4, and 350 / 100 also gives 4.
  const auto visible = static_cast<int32_t>(std::floor(defaultMenuWidth / menuIntervalX + 0.5f));
  // At least one step, which avoids a division by zero when as many entries fit as there are.
  // Seven entries with four in view give three steps of a third.
  const int32_t steps = std::max(entries - visible, 1);
  const float step = 1.0f / static_cast<float>(steps);
  // The direction depends on the name given in BuildMenu. Any other button, and none at all,
  // scrolls to the right.
  const bool left = button && button->name() == "LeftButton";
  const float at = menuScroll->horizontalNormalizedPosition() + (left ? -step : step);
  menuScroll->SetHorizontalNormalizedPosition(std::clamp(at, 0.0f, 1.0f));
}

// Leaves the menu alone, because a refresh is usually started from inside a menu entry's own
// toggle event.
void CardPackPreviewPopup::DestroyItems() {
  DestroyAll(itemObjects_);
  DestroyAll(groupObjects_);
  DestroyAll(themeObjects_);
  DestroyAll(lineObjects_);
}

void CardPackPreviewPopup::DestroyMenu() { DestroyAll(menuObjects_); }

void CardPackPreviewPopup::OnClose() {
  Popup::OnClose();
  DestroyMenu();
  DestroyItems();
}

// ---- the template

namespace {

using engine::Color;
using ui::Place;

// The all-cards entry's picture: a grid of four small cards.
std::shared_ptr<engine::Texture> AllCardsTexture() {
  // Cells of 14 by 20 pixels fit four across and two down. Each holds a filled area of 10 by 16
  // with a transparent edge of 2 on every side, which separates the cards.
  constexpr int w = 56, h = 40;
  std::vector<engine::Color32> px(static_cast<size_t>(w * h), {0, 0, 0, 0});
  const engine::Color32 fill{235, 220, 150, 255};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int cx = x % 14, cy = y % 20;
      if (cx >= 2 && cx < 12 && cy >= 2 && cy < 18) px[static_cast<size_t>(y * w + x)] = fill;
    }
  return std::make_shared<engine::Texture>(w, h, px);
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, Color color,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = anchor}, "");
  // Keeps the text from taking pointer hits meant for what lies around it.
  text->SetRaycastTarget(false);
  return text;
}

// The names "Menu", "LeftButton", "RightButton", "Emblem", "BoxOn" and "Line" are looked up
// elsewhere by path, so they can't be changed here alone.
void BuildMenu(GameObject& c, CardPackPreviewPopup& pop) {
  GameObject* menu = ui::MakeChild(c, "Menu", Place::Center({960, 90}, {0, 160}));
  ui::ScrollViewParts parts = ui::MakeScrollView(*menu, "Scroll", Place::Center({800, 90}), false,
                                                 ui::ContentLayout::None, ui::Look::Of(Color(0.08f, 0.09f, 0.14f, 1)));
  parts.scroll->SetVertical(false);
  parts.scroll->SetHorizontal(true);
  pop.menuScroll = parts.scroll;
  pop.menuFrame = parts.content;
  // A starting width that fills the view; OnBuild sets the real one from the number of entries.
  parts.content->SetSizeDelta({800, 0});
  GameObject* back = ui::MakeImage(*parts.content->gameObject(), "Background", Place::Anchored({0, 0.5f}, {800, 80}),
                                   ui::Look::Of(Color(0.16f, 0.18f, 0.26f, 1)))
                         ->gameObject();
  // With the pivot at the left edge, a wider background grows to the right together with the
  // entries.
  RectOf(back)->SetPivot({0, 0.5f});
  pop.menuBackground = RectOf(back);
  GameObject* items = ui::MakeChild(*parts.content->gameObject(), "Items", Place::Anchored({0, 0.5f}, {0, 0}));
  pop.menuItemBase = RectOf(items);

  ui::ToggleParts entry = ui::MakeToggle(*items, "Entry", Place::Center({92, 80}),
                                         ui::Look::Of(Color(0, 0, 0, 0)), ui::Look::Of(Color(0, 0, 0, 0)), {}, "");
  GameObject& e = *entry.toggle->gameObject();
  // The toggle's own mark stays hidden because the emblem inside "BoxOn" shows the choice.
  if (entry.checkmark) entry.checkmark->gameObject()->SetActive(false);
  ui::MakeRawImage(e, "Emblem", Place::Center({60, 60}), nullptr)->SetRaycastTarget(false);
  // The chosen entry's emblem is drawn again, larger, over a light box.
  GameObject* on = ui::MakeChild(e, "BoxOn", Place::Center({88, 76}));
  GameObject* box = ui::MakeRawImage(*on, "Emblem", Place::Center({68, 68}), nullptr)->gameObject();
  box->GetComponent<engine::RawImage>()->SetRaycastTarget(false);
  ui::MakeImage(e, "Line", Place::Center({2, 60}, {50, 0}), ui::Look::Of(Color(0.5f, 0.55f, 0.7f, 1)));
  pop.menuTemplate = &e;
  // The template itself is not shown; MakeFrom activates the copies.
  e.SetActive(false);

  const ui::Look arrow = ui::Look::Of(Color(0.3f, 0.45f, 0.75f, 1));
  // The scroll view reaches 400 to either side of the centre and a button's inner edge lies at 445
  // - 30 = 415, which leaves 15 between them.
  MakePopupButton(*menu, "LeftButton", Place::Center({60, 80}, {-445, 0}), arrow, 30, "<");
  MakePopupButton(*menu, "RightButton", Place::Center({60, 80}, {445, 0}), arrow, 30, ">");
}

void BuildList(GameObject& c, CardPackPreviewPopup& pop) {
  ui::ScrollViewParts parts = ui::MakeScrollView(c, "List", Place::Center({940, 310}, {0, -45}), true,
                                                 ui::ContentLayout::None, ui::Look::Of(Color(0.05f, 0.06f, 0.1f, 1)));
  pop.contents = parts.content;
  GameObject& content = *parts.content->gameObject();
  GameObject* back = ui::MakeImage(content, "Background", Place::Anchored({0.5f, 1}, {920, 100}),
                                   ui::Look::Of(Color(0.1f, 0.12f, 0.18f, 1)))
                         ->gameObject();
  // A pivot at the top lets the background grow downwards as RefreshItem adds rows.
  RectOf(back)->SetPivot({0.5f, 1});
  pop.background = RectOf(back);
  pop.contentsStartPadding = 0;
  pop.contentsEndPadding = 10;

  // The common parent of the templates below. Copies are made beside their template, so moving
  // this object moves the whole grid.
  GameObject* base = ui::MakeChild(content, "ItemBase", Place::Anchored({0, 1}, {0, 0}, {64, 0}));
  pop.itemBase = base;
  pop.itemColumnCount = 8;
  // For cells of 92 by 130 this leaves 16 between columns and 10 between rows.
  pop.itemInterval = {108, 140};
  pop.defaultItemPosY = -122;
  pop.defaultGroupPosY = 0;
  pop.defaultThemePosY = 97;
  pop.defaultLinePosY = -76;
  // The height before any extra row. A single unfilled row gives contents of 200 and a background
  // of 200 + 0 - 10 = 190.
  pop.defaultContentsHeight = 200;

  // A card cell: the small card widget at its own size.
  GameObject* item = ui::MakeChild(*base, "Item", Place::Center({92, 130}));
  GameObject* card = ui::MakeChild(*item, "Card", Place::Center({92, 130}));
  if (GameObject* small = engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardSmall))) {
    // The assist finds the widget by the path "Card/CardSmall", and an instantiated copy does not
    // bring that name with it.
    small->SetName("CardSmall");
    small->transform()->SetParent(card->transform(), false);
  }
  pop.itemTemplate = item;

  // The group header: its emblem at the left of the header band.
  GameObject* group = ui::MakeChild(*base, "Group", Place::Center({0, 0}));
  ui::MakeRawImage(*group, "Emblem", Place::Center({72, 48}, {-10, 97}), nullptr)->SetRaycastTarget(false);
  pop.groupTemplate = group;

  // The theme header: the theme name over a thin underline.
  GameObject* theme = ui::MakeChild(*base, "Theme", Place::Center({0, 0}));
  // The assist writes the theme's name into this child, which starts empty.
  Label(*theme, "Name", Place::Center({600, 36}, {340, 0}), 24, Color(0.95f, 0.9f, 0.7f, 1),
        engine::TextAnchor::MiddleLeft);
  ui::MakeImage(*theme, "Line", Place::Center({800, 2}, {360, -18}), ui::Look::Of(Color(0.5f, 0.45f, 0.3f, 1)));
  pop.themeTemplate = theme;

  GameObject* line = ui::MakeChild(*base, "Line", Place::Center({0, 0}));
  ui::MakeImage(*line, "Bar", Place::Center({860, 3}, {384, 0}), ui::Look::Of(Color(0.4f, 0.5f, 0.7f, 1)));
  pop.lineTemplate = line;
}

// The frame comes first because it supplies the contents base and the standard parts that are then
// moved. The menu and the list are built into that base.
void BuildCardPackPreviewPopup(GameObject& root) {
  auto* pop = root.AddComponent<CardPackPreviewPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& c = *pop->contentsBase.get();
  RectOf(&c)->SetSizeDelta({1000, 600});
  SetPosition(pop->iconBase.get(), {-420, 265});
  SetPosition(pop->titleBase.get(), {0, 265});
  if (RectTransform* rt = RectOf(pop->messageBase.get())) {
    rt->SetAnchoredPosition({0, 222});
    rt->SetSizeDelta({900, 36});
  }
  // The frame may come without a message text, so the first one is only touched if it exists.
  if (!pop->messageText.empty()) {
    SetPosition(pop->messageText[0]->gameObject(), {0, 0});
    RectOf(pop->messageText[0]->gameObject())->SetSizeDelta({900, 36});
    pop->messageText[0]->SetFontSize(22);
  }
  SetPosition(pop->btnOk.gameObject.get(), {0, -250});
  SetPosition(pop->btnX.gameObject.get(), {470, 270});
  BuildMenu(c, *pop);
  BuildList(c, *pop);
  // The assist reads this picture when it fills menu entry 0, which has no group emblem to load.
  pop->menuTexture0 = AllCardsTexture();
}

}  // namespace

// Registers under the base path plus kName, the name by which the assist opens the popup.
void RegisterCardPackPreviewPopupTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(CardPackPreviewPopup::kName),
                                      &BuildCardPackPreviewPopup);
}

}  // namespace gn
