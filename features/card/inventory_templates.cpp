/*
 * Builds the object tree of the inventory screen in code and registers it as the scene's builder,
 * along with the popups it opens. The root builder makes the canvas, hangs a view component on
 * each part and stores the parts in the fields of those views, so the views find nothing by
 * themselves. The recycled lists get their cells from a Templates node that ends up switched off.
 * Press handlers only forward to view methods; what the buttons mean is decided outside this code.
 * The card widgets are loaded by template name, so those templates must be available before the
 * scene is built.
 */
#include "features/card/inventory_templates.h"

#include <array>
#include <string>
#include <vector>

#include "app/ui/button_event.h"
#include "app/ui/kit/canvas/ui_cache.h"
#include "app/ui/popup_templates.h"
#include "engine/ui/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_info_popup.h"
#include "features/card/card_sell_popup.h"
#include "features/card/card_widget_templates.h"
#include "features/card/theme_exchange_popup.h"
#include "features/card/inven_card_view.h"
#include "features/card/inven_group_view.h"
#include "features/card/inventory_view.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Place;
namespace ui = engine::ui;
using Ext::Quarn3D::UI::ButtonCache;

// The most cards one deck page can hold: two rows of seven. At 85 apart, seven slots of 66 are 6 *
// 85 + 66 = 576 wide, which fits the 760 page.
constexpr int kMaxSlots = 14;
constexpr int kSummarySlots = 3;
const Color kPanel(0.08f, 0.1f, 0.18f, 0.85f);
const Color kButton(0.15f, 0.2f, 0.35f, 0.95f);
const Color kOn(0.95f, 0.6f, 0.15f, 1);
// The event buttons' face: dark enough for their white labels.
const Color kOnButton(0.8f, 0.4f, 0.1f, 1);
const ui::TextStyle kLabel{.size = 20};
const ui::TextStyle kSmall{.size = 16};

// Adds a handler to a button and hands the button back. The event passes the object pressed, so
// the handler must accept a GameObject pointer. Calling it twice on one button adds a second
// handler and does not replace the first.
template <class F>
engine::Button* Pressed(engine::Button* button, F f) {
  button->onClickObject().AddListener(f);
  return button;
}

// A flat sprite of one colour: the grade badges by grade code.
std::shared_ptr<engine::Sprite> Flat(engine::Color32 c) {
  // The pixel vector must hold width times height entries, here 8 * 8 = 64; a change of the
  // texture size has to change the count too.
  auto texture = std::make_shared<engine::Texture>(8, 8, std::vector<engine::Color32>(64, c));
  return engine::Sprite::Create(texture, {0, 0, 8, 8});
}

// Returns the object and not the image, because a glow is switched on and off as a whole. It is
// left on here, so its view decides when it is seen.
GameObject* Light(GameObject& parent, const char* name, const Place& place) {
  return ui::MakeImage(parent, name, place, ui::Look::Of(Color(1, 0.85f, 0.3f, 0.35f)))->gameObject();
}

// A deck page of 760 x 300: the name and the summary line at the top, the
// slots in the middle (two rows of up to seven fit between the summary and
// the bottom row), and along the bottom the grade block, the theme block and
// the auto-equip button, side by side. Every text's box holds its line whole
// at every screen size.
void BuildGroupItem(GameObject& root) {
  // None of this page's buttons gets a handler here; only references are stored. The page is a
  // template for the list's cells, and a handler that captured this view would go on naming the
  // template's view, not the one of a copy.
  ui::SetPlace(root, Place::Center({760, 300}));
  auto* view = root.AddComponent<InvenGroupItemView>();
  ui::AddImage(root, ui::Look::Of(Color(0.12f, 0.14f, 0.24f, 0.9f)));
  auto* name = ui::MakeText(root, "GroupName", Place::Anchored({0.5f, 1}, {300, 38}, {0, -3}), {.size = 24}, "");
  view->groupName = name;
  view->groupRect = ui::RectOf(*name->gameObject());
  auto sub = ui::MakeButton(root, "SelectSubGroup", Place::Anchored({0.5f, 1}, {150, 34}, {200, -6}),
                            ui::Look::Of(kButton), kSmall, "");
  view->selectSubGroup = sub.button->gameObject();
  view->selectSubGroupText = sub.label;
  auto help = ui::MakeButton(root, "Help", Place::Anchored({0.5f, 1}, {34, 34}, {-200, -6}), ui::Look::Of(kButton),
                             kSmall, "?");
  view->helpButton = help.button->gameObject();

  // The summary line spans 42 to 68 below the page's top, which fixes where the slots may begin.
  GameObject* summary = ui::MakeChild(root, "Summary", Place::Anchored({0.5f, 1}, {600, 26}, {0, -42}));
  // The texts are all built on the same spot in the middle of the line, so they have no positions
  // of their own until the view spreads them.
  for (int a = 0; a < kSummarySlots; ++a)
    view->summary.push_back(ui::MakeText(*summary, "Summary" + std::to_string(a), Place::Center({90, 26}), kSmall, ""));

  // One row's slots lie 50 below the slots' node, two rows from it down;
  // a slot is 66 x 92 and the rows 92 apart, between the summary line and
  // the bottom blocks.
  GameObject* slots = ui::MakeChild(root, "Slots", Place::Center({0, 0}, {0, 36}));
  // The step between neighbouring slots: 85 to the right and 92 down. With two rows the centres
  // lie 36 above and 56 below the page's middle, so the slots reach from 82 above to 102 below it.
  // That touches the end of the summary line (150 - 68 = 82) and the top of the bottom blocks (150
  // - 48 = 102) exactly, so a larger row step or slot would overlap one of them.
  view->cardInterval = {85, -92};
  for (int i = 0; i < kMaxSlots; ++i) {
    // The slot's name is its index as text, and the same index finds its button and its card in
    // the two lists below. The button's own face is fully transparent; what is seen is the card
    // inside it.
    auto slot = ui::MakeButton(*slots, std::to_string(i), Place::Center({66, 92}), ui::Look::Of(Color(0, 0, 0, 0)),
                               kSmall, "");
    // The result is used without a check, so the small card template has to be loadable by now.
    GameObject* card = engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardSmall),
                                                   slot.button->transform());
    card->SetActive(true);
    card->transform()->SetLocalScale({0.7f, 0.7f, 1});
    // The two lists grow together, one entry each per slot; anything that skips a slot in one must
    // skip it in the other.
    view->cardButtonList.push_back(slot.button);
    view->cardList.push_back(card->GetComponent<CardSmallView>());
  }

  // The deck grade: its header, the badge (or the empty text in its place)
  // and the bonus.
  const ui::TextStyle left{.size = 16, .alignment = engine::TextAnchor::MiddleLeft};
  // Along the bottom of the 760 page, measured from its middle, the grade block covers -365 to
  // -65, the theme block -50.5 to 284.5 and the auto-equip button 292 to 372. Widening one means
  // moving its neighbours.
  GameObject* gradeBox = ui::MakeChild(root, "Grade", Place::Anchored({0.5f, 0}, {300, 44}, {-215, 4}));
  view->gradeLight = Light(*gradeBox, "Light", Place::Fill());
  view->gradeHeader = ui::MakeText(*gradeBox, "Header", Place::Anchored({0, 0.5f}, {126, 30}, {6, 0}), left, "");
  view->grade = ui::MakeImage(*gradeBox, "Badge", Place::Anchored({0, 0.5f}, {36, 36}, {138, 0}),
                              ui::Look::Of(Color::white()));
  // The badge (138 to 174) and the empty text (136 to 186) share one place, so only one of them
  // can be shown at a time. The score begins at 188, just clear of both.
  view->gradeEmpty = ui::MakeText(*gradeBox, "Empty", Place::Anchored({0, 0.5f}, {50, 30}, {136, 0}), kSmall, "");
  view->gradeText = ui::MakeText(*gradeBox, "Score", Place::Anchored({1, 0.5f}, {106, 34}, {-6, 0}), kLabel, "");
  // The position in this list is the lookup key, so new colours go at the end and the order must
  // not change.
  for (engine::Color32 c : {engine::Color32{150, 150, 150, 255}, engine::Color32{80, 190, 90, 255},
                            engine::Color32{70, 130, 230, 255}, engine::Color32{235, 190, 50, 255},
                            engine::Color32{230, 90, 170, 255}, engine::Color32{250, 250, 250, 255}})
    view->gradeSprites.push_back(Flat(c));

  // The theme: its header over its bonus text at the left, then the theme's
  // name picture (or the empty text in its place) and the level.
  const ui::TextStyle line{.size = 14, .alignment = engine::TextAnchor::MiddleLeft};
  // Header and bonus text are 22 high each and fill the block's 44 exactly, one above the other.
  // Across, they end at 146, the picture or empty text covers 150 to 258, and the level begins at
  // 263.
  GameObject* themeBox = ui::MakeChild(root, "Theme", Place::Anchored({0.5f, 0}, {335, 44}, {117, 4}));
  view->themeLight = Light(*themeBox, "Light", Place::Fill());
  view->themeHeader = ui::MakeText(*themeBox, "Header", Place::Anchored({0, 1}, {140, 22}, {6, 0}), line, "");
  view->themeText = ui::MakeText(*themeBox, "Text", Place::Anchored({0, 0}, {140, 22}, {6, 0}), line, "");
  view->theme = ui::MakeRawImage(*themeBox, "Picture", Place::Anchored({0, 0.5f}, {108, 36}, {150, 0}), nullptr);
  view->themeEmpty = ui::MakeText(*themeBox, "Empty", Place::Anchored({0, 0.5f}, {108, 30}, {150, 0}), kSmall, "");
  view->themeLevel = ui::MakeText(*themeBox, "Level", Place::Anchored({1, 0.5f}, {68, 36}, {-4, 0}), kLabel, "");

  auto autoEquip = ui::MakeButton(root, "AutoEquip", Place::Anchored({1, 0}, {80, 40}, {-8, 8}),
                                  ui::Look::Of(kButton), kSmall, "");
  view->autoEquipText = autoEquip.label;
  view->autoEquipButton = autoEquip.button;
}

// A card cell: its button and the light of a material card.
void BuildCardCell(GameObject& root) {
  // The button and the light are siblings here, with the light in front. The cell's button gets no
  // handler, for the same reason as on the deck page: this object is a template.
  ui::SetPlace(root, Place::Center({92, 130}));
  auto* cell = root.AddComponent<InvenCardCellView>();
  auto button = ui::MakeButton(root, "Button", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)), kSmall, "");
  cell->button = button.button;
  // The negative insets let the light stand out 6 on each side, so around a 92 x 130 cell it is
  // 104 x 142.
  cell->lightImage = ui::MakeImage(root, "Light", Place::Fill(-6, -6, -6, -6), ui::Look::Of(Color(1, 0.9f, 0.3f, 0.5f)));
  cell->lightImage->gameObject()->SetActive(false);
  // The light covers the whole button and is not its child, so as a raycast target it would take
  // the presses meant for the card.
  cell->lightImage->SetRaycastTarget(false);
}

// The common frame of the deck pager and the card list: a masked strip that scrolls sideways only,
// with a content node inside it and the recycling list on the strip itself. The caller's view
// still has to supply the cells and their spacing. With `snap` the list comes to rest on whole
// cells, which the deck pager needs to show one page at a time.
engine::RecyclingScrollList* HorizontalList(GameObject& parent, const char* name, const Place& place, bool snap) {
  auto* strip = ui::MakeChild(parent, name, place);
  ui::AddImage(*strip, ui::Look::Of(Color(0, 0, 0, 0.25f)));
  strip->AddComponent<engine::RectMask2D>();
  auto* scroll = strip->AddComponent<engine::ScrollRect>();
  scroll->SetHorizontal(true);
  scroll->SetVertical(false);
  auto* content = ui::MakeChild(*strip, "Content", Place::Fill());
  scroll->SetContent(ui::RectOf(*content));
  auto* list = strip->AddComponent<engine::RecyclingScrollList>();
  list->SetSnapping(snap);
  return list;
}

InvenGroupView* BuildGroupView(GameObject& c, GameObject& templates) {
  // On a 1136 x 640 canvas the pager covers 58 to 818 across and 200 to 500 down. It ends just
  // above the card strip, which begins at 504, and stays left of the card count, which begins at
  // 914.
  GameObject* root = ui::MakeChild(c, "GroupView", Place::Anchored({0.5f, 1}, {760, 300}, {-130, -200}));
  auto* view = root->AddComponent<InvenGroupView>();
  // Must stay equal to the width of the page, the cell and this root; otherwise a snapped list
  // would rest between two decks.
  view->space = 760;  // one page per cell
  view->scroller = HorizontalList(*root, "Scroller", Place::Fill(), true);
  // The page count left of the deck page's help button, clear of it.
  view->count = ui::MakeText(*root, "Count", Place::Anchored({0, 1}, {110, 32}, {40, -4}), kLabel, "");
  // The cell keeps its own active flag on, while the item it shows has its flag off. Both stay
  // unseen because the Templates node above them is switched off once everything is built.
  GameObject* cellObject = ui::MakeChild(templates, "GroupCell", Place::Center({760, 300}));
  auto* cell = cellObject->AddComponent<InvenGroupCellView>();
  GameObject* item = ui::MakeChild(templates, "GroupItem", Place::Center({760, 300}));
  BuildGroupItem(*item);
  item->SetActive(false);
  cell->item = item;
  view->cellViewPrefab = cell;
  auto left = ui::MakeButton(*root, "Left", Place::Anchored({0, 0.5f}, {40, 80}, {-24, 0}), ui::Look::Of(kButton),
                             kLabel, "<");
  // The handler keeps a bare pointer to the view. That holds because the button is a child of the
  // view's own object, so the two belong to one tree. The other handlers in this code rely on the
  // same arrangement.
  Pressed(left.button, [view](GameObject* go) { view->OnLeft(go); });
  auto right = ui::MakeButton(*root, "Right", Place::Anchored({1, 0.5f}, {40, 80}, {24, 0}), ui::Look::Of(kButton),
                              kLabel, ">");
  Pressed(right.button, [view](GameObject* go) { view->OnRight(go); });
  return view;
}

InvenCardView* BuildCardView(GameObject& c, GameObject& templates) {
  // The view is 164 high and starts 6 above the bottom edge, so it reaches 170, the height the
  // panels above leave free. Its top 34 hold the count, and the remaining 130 are exactly one card
  // cell.
  GameObject* root = ui::MakeChild(c, "CardView", Place::Anchored({0.5f, 0}, {1100, 164}, {0, 6}));
  auto* view = root->AddComponent<InvenCardView>();
  view->space = 84;
  // The count in the strip above the cards.
  view->scroller = HorizontalList(*root, "Scroller", Place::Fill(0, 0, 34, 0), false);
  view->count = ui::MakeText(*root, "Count", Place::Anchored({1, 1}, {200, 32}, {-4, -1}), kLabel, "");
  GameObject* cellObject = ui::MakeChild(templates, "CardCell", Place::Center({92, 130}));
  BuildCardCell(*cellObject);
  auto* cell = cellObject->GetComponent<InvenCardCellView>();
  // The card is a separate item beside the cell, joined to it only through `cell->item`, the same
  // pairing as for the deck pages.
  GameObject* item = engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardSmall),
                                                 templates.transform());
  item->SetName("CardItem");
  item->SetActive(false);
  cell->item = item;
  view->cellViewPrefab = cell;
  return view;
}

InvenSortView* BuildSortView(GameObject& c) {
  GameObject* root = ui::MakeChild(c, "SortView", Place::Anchored({1, 1}, {220, 44}, {-10, -165}));
  auto* view = root->AddComponent<InvenSortView>();
  auto sort = ui::MakeButton(*root, "Sort", Place::Fill(), ui::Look::Of(kButton), kLabel, "");
  view->sortText = sort.label;
  Pressed(sort.button, [view](GameObject* go) { view->OnSort(go); });
  // The icon lies in front of the sort button as its sibling, so it must not catch presses; hence
  // the raycast switch on the next line.
  view->sortIcon = ui::MakeImage(*root, "SortIcon", Place::Center({24, 24}), ui::Look::Of(kOn));
  view->sortIcon->SetRaycastTarget(false);
  // The drop-down hangs from the bar: 300 high with its lower edge 304 below the bar's, which
  // leaves a gap of 4 between them.
  GameObject* opened = ui::MakeChild(*root, "Opened", Place::Anchored({0.5f, 0}, {220, 300}, {0, -304}));
  ui::AddImage(*opened, ui::Look::Of(kPanel));
  view->opened = opened;
  using T = InvenSortView::TYPE;
  using S = InvenSortView::SWITCH_INDEX;
  // Both tables are read by loop index, and the same index is cast to the enum stored with the
  // button. The handlers must therefore stand in the order of the enum values; swapping two
  // entries would make a button act as one order and light up as another.
  void (InvenSortView::*sorts[])(GameObject*) = {&InvenSortView::OnLowGrade, &InvenSortView::OnHighGrade,
                                                 &InvenSortView::OnNewest};
  void (InvenSortView::*switches[])(GameObject*) = {&InvenSortView::OnGroup, &InvenSortView::OnMaterial,
                                                    &InvenSortView::OnLock};
  for (int i = 0; i < 3; ++i) {
    // The three order buttons start 26, 72 and 118 below the panel's top: 40 high with a gap of 6.
    // The switches follow from 170, after a wider gap of 12 that sets the two groups apart.
    auto b = ui::MakeButton(*opened, "Sort" + std::to_string(i), Place::Anchored({0.5f, 1}, {200, 40}, {0, -26 - 46.f * i}),
                            ui::Look::Of(kButton), kLabel, "");
    // Copied out of the table because the handler outlives this function, and the table is a local
    // array.
    auto press = sorts[i];
    Pressed(b.button, [view, press](GameObject* go) { (view->*press)(go); });
    InvenSortView::SortButtonInfo info;
    info.mType = static_cast<T>(i);
    // The two marks lie on the same spot and both start switched on, so the right one appears only
    // after the view has chosen between them. The off and on texts of the switches work the same
    // way.
    info.normalObj = ui::MakeImage(*b.button->gameObject(), "Normal", Place::Anchored({0, 0.5f}, {12, 12}, {14, 0}),
                                   ui::Look::Of(Color(0.5f, 0.5f, 0.5f, 1)))->gameObject();
    info.selectedObj = ui::MakeImage(*b.button->gameObject(), "Selected", Place::Anchored({0, 0.5f}, {12, 12}, {14, 0}),
                                     ui::Look::Of(kOn))->gameObject();
    info.texts.push_back(b.label);
    view->sortButtonsInfo.push_back(std::move(info));
  }
  for (int i = 0; i < 3; ++i) {
    auto b = ui::MakeButton(*opened, "Switch" + std::to_string(i),
                            Place::Anchored({0.5f, 1}, {200, 40}, {0, -170 - 46.f * i}), ui::Look::Of(kButton), kSmall, "");
    auto press = switches[i];
    Pressed(b.button, [view, press](GameObject* go) { (view->*press)(go); });
    InvenSortView::SwitchButtonInfo info;
    info.mSwitchType = static_cast<S>(i);
    info.offObj = ui::MakeText(*b.button->gameObject(), "Off", Place::Anchored({1, 0.5f}, {40, 30}, {-24, 0}), kSmall,
                               "OFF")->gameObject();
    info.onObj = ui::MakeText(*b.button->gameObject(), "On", Place::Anchored({1, 0.5f}, {40, 30}, {-24, 0}),
                              {.size = 16, .color = kOn}, "ON")->gameObject();
    // The label keeps clear of the on/off mark at the right.
    ui::SetPlace(*b.label->gameObject(), Place::Fill(6, 56, 0, 0));
    info.texts.push_back(b.label);
    view->switchButtonsInfo.push_back(std::move(info));
  }
  // The list starts closed; the sort button above is what the view uses to react to a press.
  opened->SetActive(false);
  return view;
}

// Makes a panel with its background and returns its view. The object is switched off before the
// view is added, so each panel starts hidden and the screen opens without any of them.
template <class V>
V* Panel(GameObject& c, const char* name, const Place& place) {
  GameObject* go = ui::MakeChild(c, name, place);
  ui::AddImage(*go, ui::Look::Of(kPanel));
  go->SetActive(false);
  return go->AddComponent<V>();
}

// A button of the game's own structure (Base/Box, Base/Text), as the
// button caches find their parts.
GameObject* CacheButton(GameObject& c, const char* name, const Place& place, const char* label,
                        Color color = kButton) {
  return MakePopupButton(c, name, place, ui::Look::Of(color), 20, label);
}

// The counterpart of Pressed for buttons with the Base/Box and Base/Text structure: it builds one,
// adds the handler and returns the cache the views keep. The cache is taken from the finished
// button. Where more parts must go inside first, CacheButton is called directly and the cache is
// made afterwards.
template <class F>
ButtonCache Button(GameObject& c, const char* name, const Place& place, const char* label, F press,
                   Color color = kButton) {
  GameObject* go = CacheButton(c, name, place, label, color);
  go->GetComponent<engine::Button>()->onClickObject().AddListener(press);
  return ButtonCache(go);
}

// The large card, the names, the stats and the theme block of the two
// large-card panels (420 x 330): the card at the left, the texts in the
// column beside it, each in a box that holds its lines whole at every screen
// size, the artist's name on up to two lines.
template <class V>
void LargeCardPanel(V& view, GameObject& m) {
  // The holders carry the place and the widget inside carries the scale, so a widget can be
  // resized without moving its box. The card column covers 15 to 165 across and the texts 170 to
  // 410. Downwards the texts end at 254, which leaves the lower part of the 330 high panel to the
  // buttons of each caller.
  GameObject* holder = ui::MakeChild(m, "Card", Place::Anchored({0, 1}, {150, 210}, {15, -40}));
  // When a widget cannot be made, its field is left as it was and the rest of the panel is still
  // built; the same goes for the stat and theme widgets below.
  if (GameObject* card = engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardLarge),
                                                     holder->transform())) {
    card->SetActive(true);
    card->transform()->SetLocalScale({0.42f, 0.42f, 1});
    view.card = card->GetComponent<CardLargeView>();
  }
  view.groupName = ui::MakeText(m, "GroupName", Place::Anchored({0, 1}, {240, 28}, {170, -6}), kSmall, "");
  view.artistName = ui::MakeText(m, "ArtistName", Place::Anchored({0, 1}, {240, 56}, {170, -34}), {.size = 18}, "");
  GameObject* statHolder = ui::MakeChild(m, "Stat", Place::Anchored({0, 1}, {240, 54}, {170, -94}));
  if (GameObject* stat = engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardStatInfo),
                                                     statHolder->transform())) {
    stat->SetActive(true);
    stat->transform()->SetLocalScale({0.6f, 0.6f, 1});
    view.stat = stat->GetComponent<CardStatInfoView>();
  }
  view.themeHeader = ui::MakeText(m, "ThemeHeader", Place::Anchored({0, 1}, {240, 28}, {170, -152}), kSmall, "");
  view.themeName = ui::MakeText(m, "ThemeName", Place::Anchored({0, 1}, {240, 34}, {170, -180}), kLabel, "");
  GameObject* themeHolder = ui::MakeChild(m, "Theme", Place::Anchored({0, 1}, {240, 36}, {170, -218}));
  if (GameObject* theme = engine::Object::Instantiate(
          engine::Resources::Load(CardWidgetTemplateNames::kCardThemeInfo), themeHolder->transform())) {
    theme->SetActive(true);
    theme->transform()->SetLocalScale({0.6f, 0.6f, 1});
    view.theme = theme->GetComponent<CardThemeInfoView>();
  }
}

}  // namespace

// Makes a new tree on each call and neither looks for nor removes an earlier one, so the previous
// root must be gone first, or two would exist under one name. Nothing is returned: callers find
// the screen by the root's name or by its InventoryView.
void BuildInventorySceneRoot() {
  GameObject* root = GameObject::Create("InventoryScene");
  GameObject* canvasObject = GameObject::Create("Canvas", root->transform());
  ui::MakeCanvasRoot(*canvasObject);
  auto* view = root->AddComponent<InventoryView>();
  GameObject& c = *canvasObject;
  // Stays switched on while the cells and items are built under it and is switched off as a whole
  // near the end.
  GameObject* templates = ui::MakeChild(c, "Templates", Place::Fill());

  // Made before the views so that it lies behind them. At 142 high it backs the card strip, whose
  // top is at 6 + 130 = 136, while the count stands above it.
  GameObject* bottom = ui::MakeChild(c, "Bottom", Place::Anchored({0.5f, 0}, {1136, 142}, {0, 0}));
  ui::AddImage(*bottom, ui::Look::Of(Color(0.05f, 0.06f, 0.1f, 0.8f)));
  view->bottom = bottom;
  view->groupView = BuildGroupView(c, *templates);
  view->cardView = BuildCardView(c, *templates);
  view->sortView = BuildSortView(c);

  // The scene's panels share the room between the top bar (140 from the
  // top) and the card list (170 from the bottom): the large-card panels at
  // the left and the right, the action and empty-slot panels beside the
  // selected card, and the intensify panel under the store button, clear of
  // the right column of sort, store and sell-bundle buttons.
  auto* select = Panel<InvenCardSelectView>(c, "SelectView", Place::Anchored({0, 1}, {420, 330}, {180, -140}));
  {
    GameObject& m = *select->gameObject();
    LargeCardPanel(*select, m);
    select->equipIcon = ui::MakeText(m, "EquipIcon", Place::Anchored({0, 1}, {60, 28}, {10, -6}), kSmall, "E")
                            ->gameObject();
    select->btnSell = Button(m, "BtnSell", Place::Anchored({1, 0}, {120, 40}, {-10, 6}), "$",
                             [select](GameObject* go) { select->OnSell(go); });
    // Only the reference is kept and no handler is added here. The toggle covers 236 to 280
    // across, left of the sell button, which begins at 290.
    auto lock = ui::MakeToggle(m, "ToggleLock", Place::Anchored({1, 0}, {44, 44}, {-140, 4}),
                               ui::Look::Of(Color(0.2f, 0.22f, 0.3f, 1)), ui::Look::Of(Color(1, 0.8f, 0.2f, 1)),
                               kSmall, "");
    select->toggleLock = lock.toggle;
  }
  view->selectView = select;
  auto* none = Panel<InvenCardNoneView>(c, "NoneView", Place::Anchored({0.5f, 1}, {300, 200}, {187, -140}));
  none->none = ui::MakeText(*none->gameObject(), "Text", Place::Fill(10, 10, 10, 10), kLabel, "");
  view->noneView = none;
  auto* main = Panel<InvenCardMainView>(c, "MainView", Place::Anchored({0.5f, 1}, {300, 300}, {187, -140}));
  {
    GameObject& m = *main->gameObject();
    // The four action buttons share one column: 44 high and 54 apart, so there is a gap of 10
    // between them.
    auto at = [](float y) { return Place::Anchored({0.5f, 1}, {240, 44}, {0, y}); };
    main->btnInfo = Button(m, "Info", at(-30), "", [main](GameObject*) { main->OnInfo(); });
    main->btnChange = Button(m, "Change", at(-84), "", [main](GameObject*) { main->OnChange(); });
    // Built without the helper that adds a handler and caches at once, because the sweep has to go
    // under the button's Base child before the cache is taken. The lookup of that child is not
    // checked, so it depends on the structure CacheButton makes.
    GameObject* intensify = CacheButton(m, "Intensify", at(-138), "");
    intensify->GetComponent<engine::Button>()->onClickObject().AddListener([main](GameObject*) { main->OnIntensify(); });
    // The rating-up sweep over the plain intensify button.
    GameObject* sweep = ui::MakeImage(*intensify->transform()->Find("Base")->gameObject(), "Sweep",
                                      Place::Fill(4, 4, 4, 4), ui::Look::Of(Color(1, 1, 1, 0.25f)))->gameObject();
    sweep->AddComponent<engine::Animation>();
    main->btnIntensify = ButtonCache(intensify);
    main->btnExchange = Button(m, "Exchange", at(-192), "", [main](GameObject*) { main->OnExchangeTheme(); });
    // The theme changers held, on a plate at the exchange button's right end.
    GameObject* held = ui::MakeImage(*main->btnExchange.gameObject, "Held", Place::Anchored({1, 0.5f}, {44, 30}, {-6, 0}),
                                     ui::Look::Of(Color(0, 0, 0, 0.45f)))
                           ->gameObject();
    held->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // A box of no width: its digits, laid leftwards from its middle, centre
    // on the plate (a digit is 9 wide).
    main->numberExchange =
        MakeDigitNumberBox(*held, "NumberExchange", Place::Center({0, 15}, {-4.5f, 0}), 3, {255, 230, 140, 255});
    // The event-styled intensify button in the same place, with its sparkle.
    GameObject* event = CacheButton(m, "IntensifyEvent", at(-138), "", kOnButton);
    // Both intensify buttons lead to the same view method, so whichever is shown, the press means
    // the same. This one starts switched off, which keeps the two from lying on top of each other
    // at the opening.
    event->GetComponent<engine::Button>()->onClickObject().AddListener([main](GameObject*) { main->OnIntensify(); });
    auto* styled = event->AddComponent<ButtonEvent>();
    styled->button = ButtonCache(event);
    styled->sparkle = ui::MakeImage(*event, "Sparkle", Place::Anchored({1, 1}, {16, 16}, {-10, -10}),
                                    ui::Look::Of(Color::white()));
    event->SetActive(false);
    main->btnIntensifyEvent = styled;
  }
  view->mainView = main;
  auto* equip = Panel<InvenCardEquipView>(c, "EquipView", Place::Anchored({1, 1}, {420, 330}, {-10, -140}));
  {
    GameObject& m = *equip->gameObject();
    LargeCardPanel(*equip, m);
    equip->btnCancel = Button(m, "BtnCancel", Place::Anchored({0, 0}, {150, 40}, {90, 26}), "",
                              [equip](GameObject*) { equip->OnCancel(); });
    equip->btnEquip = Button(m, "BtnEquip", Place::Anchored({1, 0}, {150, 40}, {-90, 26}), "",
                             [equip](GameObject*) { equip->OnEquip(); });
  }
  view->equipView = equip;
  // The power-up and rating-up button boxes.
  for (engine::Color32 colour : {engine::Color32{60, 90, 160, 255}, engine::Color32{200, 120, 40, 255}}) {
    // Here too the pixel count follows the size: 4 * 4 = 16.
    auto texture = std::make_shared<engine::Texture>(4, 4, std::vector<engine::Color32>(16, colour));
    view->btnBoxSprites.push_back(engine::Sprite::Create(texture, {0, 0, 4, 4}));
  }
  // It starts 284 below the top, 5 under the store button's end at 279, and is 186 high, so it
  // ends at 470, where the card list begins on a canvas 640 high.
  auto* intensify = Panel<InvenCardIntensifyView>(c, "IntensifyView", Place::Anchored({1, 1}, {520, 186}, {-10, -284}));
  {
    GameObject& m = *intensify->gameObject();
    intensify->header = ui::MakeText(m, "Header", Place::Anchored({0.5f, 1}, {500, 28}, {0, -2}), kSmall, "");
    GameObject* slots = ui::MakeChild(m, "Materials", Place::Anchored({0.5f, 1}, {500, 98}, {0, -32}));
    for (int i = 0; i < 5; ++i) {
      // The slots are centred around the third one: x is -192, -96, 0, 96 and 192. At 84 wide they
      // leave gaps of 12 and take 468 of the row's 500.
      auto slot = ui::MakeButton(*slots, std::to_string(i), Place::Center({84, 96}, {(i - 2) * 96.f, 0}),
                                 ui::Look::Of(Color(0, 0, 0, 0.3f)), kSmall, "");
      Pressed(slot.button, [intensify](GameObject* go) { intensify->OnMaterial(go); });
      auto* material = slot.button->gameObject()->AddComponent<InvenMaterialView>();
      // The parts are made from back to front: the empty ground, the glow, the plus sign and then
      // the card. A card that is mounted therefore covers the plus sign.
      material->empty = ui::MakeImage(*slot.button->gameObject(), "Empty", Place::Fill(6, 6, 6, 6),
                                      ui::Look::Of(Color(1, 1, 1, 0.08f)));
      material->effect = Light(*slot.button->gameObject(), "Effect", Place::Fill());
      material->enabled = ui::MakeText(*slot.button->gameObject(), "Enabled", Place::Fill(), {.size = 30}, "+")
                              ->gameObject();
      GameObject* mount = ui::MakeChild(*slot.button->gameObject(), "Mount", Place::Fill());
      GameObject* card = engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardSmall),
                                                     mount->transform());
      card->SetActive(true);
      card->transform()->SetLocalScale({0.7f, 0.7f, 1});
      material->card = card->GetComponent<CardSmallView>();
      material->mountObj = mount;
      // The list order matches the slot names 0 to 4, so a pressed slot and its view are found by
      // the same index.
      intensify->materialList.push_back(material);
    }
    // Along the bottom: recommend, the chance, and the try button with its
    // price at its right end (the plain and the event-styled one in the
    // same place).
    intensify->btnRecommend = Button(m, "Recommend", Place::Anchored({0, 0}, {130, 44}, {8, 6}), "",
                                     [intensify](GameObject*) { intensify->OnRecommend(); });
    // Right-aligned up to 242, while the value beside it is left-aligned from 244, so the two read
    // as one phrase whatever their lengths. The value's box ends at 344 and the try button begins
    // at 352.
    intensify->probabilityHeader = ui::MakeText(
        m, "ProbabilityHeader", Place::Anchored({0, 0}, {100, 30}, {142, 13}),
        {.size = 16, .alignment = engine::TextAnchor::MiddleRight}, "");
    intensify->probability = ui::MakeText(m, "Probability", Place::Anchored({0, 0}, {100, 30}, {244, 13}),
                                          {.size = 16, .alignment = engine::TextAnchor::MiddleLeft}, "");
    const Place tryPlace = Place::Anchored({1, 0}, {160, 44}, {-8, 6});
    GameObject* plain = MakePriceButton(m, "Try", tryPlace, ui::Look::Of(kButton), 84, 20);
    plain->GetComponent<engine::Button>()->onClickObject().AddListener([intensify](GameObject*) { intensify->OnTry(); });
    intensify->btnTry = ButtonCache(plain);
    // The event-styled twin shares place and handler with the plain one and starts switched off,
    // like the pair in the main panel.
    GameObject* event = MakePriceButton(m, "TryEvent", tryPlace, ui::Look::Of(kOnButton), 84, 20);
    event->GetComponent<engine::Button>()->onClickObject().AddListener([intensify](GameObject*) { intensify->OnTry(); });
    auto* styled = event->AddComponent<ButtonEvent>();
    styled->button = ButtonCache(event);
    styled->sparkle = ui::MakeImage(*event, "Sparkle", Place::Anchored({1, 1}, {16, 16}, {-10, -10}),
                                    ui::Look::Of(Color::white()));
    event->SetActive(false);
    intensify->btnTryEvent = styled;
  }
  view->intensifyView = intensify;

  view->btnBack = Button(c, "BtnBack", Place::Anchored({0, 1}, {110, 44}, {65, -150}), "<",
                         [view](GameObject* go) { view->OnBack(go); });
  view->btnStore = Button(c, "BtnStore", Place::Anchored({1, 1}, {200, 44}, {-10, -235}), "",
                          [view](GameObject* go) { view->OnStore(go); });
  view->btnSellBundle = Button(c, "BtnSellBundle", Place::Anchored({1, 1}, {200, 44}, {-10, -289}), "",
                               [view](GameObject* go) { view->OnSellBundle(go); });
  // Hides the cells, whose own flags are still on. It comes after the list views are built, since
  // they put their cells and items under this node.
  templates->SetActive(false);
  // The sort panel stays in front of the panels beside it.
  view->sortView->transform()->SetAsLastSibling();

  GameObject::Create("Camera", root->transform())->AddComponent<engine::Camera>();
}

// Call it once before the scene is loaded. Only the builder is stored here; the tree itself is
// made when the scene manager runs it, so the card widget templates need to be registered by then
// and not necessarily before this call.
void RegisterInventoryScene() {
  // The inventory's own popups.
  RegisterCardSellPopupTemplates();
  // The info and exchange popups are registered next to the sell popup because this screen's
  // buttons lead to them; the scene's registration covers them all in one call.
  RegisterCardInfoPopupTemplate();
  RegisterThemeExchangePopupTemplate();
  engine::SceneManager::RegisterScene("InventoryScene", [](engine::Scene) { BuildInventorySceneRoot(); });
}

}  // namespace gn
