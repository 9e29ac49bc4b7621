/*
 * Builds the store popup's object tree in code and registers the builder under the name by which
 * the popup is opened. BuildStore lays out frame, header, tab buttons and one base per tab, then
 * fills the bases in two ways: the Recommend and Special tabs get recycling lists that work from
 * cell and item templates, the other tabs get fixed item views. The helpers above it make the
 * shared pieces and wire them into the fields of their components. Prices, counts, times and
 * product pictures are left blank for the popup to fill.
 */
#include "features/store/screen/store_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/ui/mask.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_builder.h"
#include "features/store/catalogue/currency_sprites.h"
#include "features/store/popup_store/popup_list_store_popup.h"
#include "features/store/popup_store/store_buy_popup.h"
#include "features/store/popup_store/store_detail_popup.h"
#include "features/store/popup_store/popup_store_popup.h"
#include "features/store/popup_store/store_send_popup.h"
#include "features/store/screen/store_slot_view.h"
#include "features/store/store_popup.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

const Color kPanel(0.12f, 0.13f, 0.2f, 1);
const Color kFrame(0.2f, 0.22f, 0.32f, 1);
const Color kAccent(0.95f, 0.55f, 0.2f, 1);
// The buy buttons' orange: the accent deepened until their white label reads.
const Color kBuy(0.75f, 0.4f, 0.1f, 1);
const Color kButton(0.3f, 0.45f, 0.8f, 1);
const Color kDim(0.6f, 0.62f, 0.7f, 1);
// The time limit's caption: pale enough to read on a row's coloured band.
const Color kCaption(0.86f, 0.88f, 0.93f, 1);
// The item inside a cell is inset by 8 on each side, so the offsets in RecommendItem and
// SpecialItem are measured in a box of 284 by 364, not 300 by 380.
constexpr float kCellWidth = 300;
constexpr float kCellHeight = 380;
// The grid tabs: five columns of two items fill the tab area, so a column
// is a fifth of it and the centring step half a column.
constexpr float kGridColumn = 182;
// A holder is 10 units narrower than its column, which makes the gap between neighbours. Two
// holders of 226 with 4 units above each take 460 units of height.
constexpr float kGridHolderWidth = 172, kGridHolderHeight = 226;
// Product pictures take their own size (256 units square) once loaded:
// scaled to the room of their view.
constexpr float kGridPictureScale = 0.55f, kIconScale = 0.25f, kExpandPictureScale = 0.9f;

// With the raycast target off, a touch on the words goes through to the button or cell beneath
// them. The text starts empty, so a label with fixed words needs a SetText afterwards.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, Color color = Color::white(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = align}, "");
  t->SetRaycastTarget(false);
  return t;
}

// Returns the button's game object and not the component; where the component itself is needed, as
// for btnUse, ui::MakeButton is called directly.
GameObject* Button(GameObject& parent, std::string name, const Place& place, Color color, std::string_view text,
                   int size = 22) {
  return ui::MakeButton(parent, std::move(name), place, ui::Look::Of(color), {.size = size}, text).button->gameObject();
}

// The currency's picture beside a price (placed when the price is drawn).
engine::Image* CurrencyIcon(GameObject& price) {
  engine::Image* icon = ui::MakeImage(price, "Currency", Place::Center({28, 28}), ui::Look::Of(Color::white()));
  icon->SetRaycastTarget(false);
  icon->gameObject()->SetActive(false);
  return icon;
}

// The base view: picture and price.
template <class T>
T* Item(GameObject& parent, std::string name, const Place& place, Place picture, Place price) {
  GameObject* go = ui::MakeImage(parent, std::move(name), place, ui::Look::Of(kFrame))->gameObject();
  auto* item = go->AddComponent<T>();
  item->rawImageBox = ui::MakeRawImage(*go, "Picture", picture, nullptr);
  item->textPrice = Label(*go, "Price", price, 24, kAccent);
  // The icon hangs under the price's own object, so hiding or moving the price takes the icon
  // along.
  item->priceIcon = CurrencyIcon(*item->textPrice->gameObject());
  return item;
}

// Rows are stacked from the item's top edge: the picture spans 10 to 210, the time limit 226 to
// 260, the count 262 to 296. Time and count have parent objects of their own, so each can be
// hidden with its texts.
RecommendStoreItem* RecommendItem(GameObject& parent) {
  auto* item = Item<RecommendStoreItem>(parent, "RecommendItem", Place::Fill(8, 8, 8, 8),
                                        Place::Anchored({0.5f, 1}, {270, 200}, {0, -10}),
                                        Place::Anchored({0.5f, 0}, {260, 40}, {0, 30}));
  GameObject& go = *item->gameObject();
  item->objTimeLimit = ui::MakeChild(go, "TimeLimit", Place::Anchored({0.5f, 1}, {270, 34}, {0, -226}));
  // Header and time share the 270 wide row without overlap: the header runs from 45 to 135, the
  // time from 135 to 270.
  item->headerTimeLimit = Label(*item->objTimeLimit, "Header", Place::Anchored({0, 0.5f}, {90, 30}, {45, 0}), 18, kCaption);
  // The time fills the row's right part beside its header (the places
  // are left edges), so a long text stays inside the cell.
  item->textTimeLimit = Label(*item->objTimeLimit, "Time", Place::Anchored({0, 0.5f}, {135, 30}, {135, 0}), 18);
  item->objCount = ui::MakeChild(go, "Count", Place::Anchored({0.5f, 1}, {270, 34}, {0, -262}));
  item->textCount = Label(*item->objCount, "Text", Place::Fill(), 20);
  item->btnDetail = Button(go, "BtnDetail", Place::Anchored({1, 1}, {44, 44}, {-26, -26}), kButton, "?");
  // The sold-out and completed banners take the same place, so one covers the other if both are
  // shown. Both are made after the picture, which puts them on top of it.
  item->objSoldOut = ui::MakeImage(go, "SoldOut", Place::Center({240, 60}, {0, 40}), ui::Look::Of(Color(0.6f, 0.1f, 0.1f, 0.9f)))
                         ->gameObject();
  Label(*item->objSoldOut, "Text", Place::Fill(), 26)->SetText("SOLD OUT");
  item->objCompleted = ui::MakeImage(go, "Completed", Place::Center({240, 60}, {0, 40}), ui::Look::Of(Color(0.1f, 0.4f, 0.2f, 0.9f)))
                           ->gameObject();
  item->textRemainDays = Label(*item->objCompleted, "Days", Place::Fill(), 22);
  item->pointRewardObj = ui::MakeChild(go, "PointReward", Place::Anchored({0, 1}, {120, 40}, {66, -26}));
  item->pointRewardCircle = ui::MakeImage(*item->pointRewardObj, "Circle", Place::Anchored({0, 0.5f}, {30, 30}, {15, 0}),
                                          ui::Look::Of(Color::white()));
  item->pointValue = Label(*item->pointRewardObj, "Value", Place::Anchored({0, 0.5f}, {90, 30}, {80, 0}), 18);
  return item;
}

// Holds two button layouts at once, a narrow use and buy pair and one wide button of either kind,
// plus a large cover over the whole item. They overlap, so drawing a row means showing one layout
// and hiding the others.
SpecialStoreItem* SpecialItem(GameObject& parent) {
  auto* item = Item<SpecialStoreItem>(parent, "SpecialItem", Place::Fill(8, 8, 8, 8),
                                      Place::Anchored({0.5f, 1}, {270, 200}, {0, -10}),
                                      Place::Anchored({0.5f, 0}, {260, 36}, {0, 76}));
  GameObject& go = *item->gameObject();
  item->objTimeLimit = ui::MakeChild(go, "TimeLimit", Place::Anchored({0.5f, 1}, {270, 30}, {0, -222}));
  item->headerTimeLimit = Label(*item->objTimeLimit, "Header", Place::Anchored({0, 0.5f}, {90, 28}, {45, 0}), 18, kCaption);
  item->textTimeLimit = Label(*item->objTimeLimit, "Time", Place::Anchored({0, 0.5f}, {135, 28}, {135, 0}), 18);
  item->countBackground = ui::MakeImage(go, "Count", Place::Anchored({0, 1}, {60, 34}, {40, -28}), ui::Look::Of(kDim));
  item->countNumber = Label(*item->countBackground->gameObject(), "Number", Place::Fill(), 20);
  item->btnDetail = Button(go, "BtnDetail", Place::Anchored({1, 1}, {44, 44}, {-26, -26}), kButton, "?");
  // Use and buy side by side at the foot: each anchored and pivoted at its
  // own lower corner, so the offsets are the gaps to the item's sides.
  auto use = ui::MakeButton(go, "BtnUse", Place::Anchored({0, 0}, {128, 48}, {10, 30}), ui::Look::Of(kButton), {.size = 20}, "USE");
  item->btnUse = use.button;
  item->btnBuy = Button(go, "BtnBuy", Place::Anchored({1, 0}, {128, 48}, {-10, 30}), kBuy, "BUY", 20);
  // The wide buttons lie across the pair: 240 units centred in 284 span 22 to 262, while the
  // narrow ones span 10 to 138 and 146 to 274.
  item->btnBuy2 = Button(go, "BtnBuy2", Place::Anchored({0.5f, 0}, {240, 48}, {0, 30}), kBuy, "BUY", 20);
  auto use2 = ui::MakeButton(go, "BtnUse2", Place::Anchored({0.5f, 0}, {240, 48}, {0, 30}), ui::Look::Of(kButton), {.size = 20}, "USE");
  item->btnUse2 = use2.button;
  // Starts at 84, above the buttons that end at 30 + 48 = 78. It crosses the normal price, which
  // spans 76 to 112, so these two texts are alternatives as well.
  item->selectPrice = Label(go, "SelectPrice", Place::Anchored({0.5f, 0}, {240, 36}, {0, 84}), 20);
  item->largeCover = ui::MakeImage(go, "LargeCover", Place::Fill(), ui::Look::Of(Color(0.15f, 0.18f, 0.3f, 1)))->gameObject();
  // The cover brings its own button, so a touch on it is taken here and does not climb to the
  // whole-cell button made in SlotList.
  item->largeCover->AddComponent<engine::Button>();
  item->largeRawImageBox = ui::MakeRawImage(*item->largeCover, "Picture", Place::Anchored({0.5f, 1}, {270, 220}, {0, -10}), nullptr);
  item->largeTitle = Label(*item->largeCover, "Title", Place::Anchored({0.5f, 0}, {270, 40}, {0, 90}), 24);
  item->largeGrade = Label(*item->largeCover, "Grade", Place::Anchored({0.5f, 0}, {270, 34}, {0, 50}), 20, kDim);
  // The detail button stays shown on a large row: it is drawn over the cover.
  item->btnDetail->transform()->SetAsLastSibling();
  return item;
}

// The recycling list of a tab, with its cell template.
StoreSlotView* SlotList(GameObject& base, GameObject& templates, StoreCellView::ITEM_TYPE type,
                        std::array<engine::Ref<StoreItem>, 2> prefabs) {
  // The list and its view live under the tab's base, while the cell is made under templates: the
  // scroll content itself gets no cell here.
  GameObject* mask = ui::MakeChild(base, "Mask", Place::Fill());
  ui::ScrollViewParts parts = ui::MakeScrollView(*mask, "Scroller", Place::Fill(), false, ui::ContentLayout::None,
                                                 ui::Look::Of(Color(0, 0, 0, 0)));
  // Sits on the same object as the scroll component. ContentLayout::None above leaves the placing
  // of cells to this list.
  auto* scroller = parts.scroll->gameObject()->AddComponent<engine::RecyclingScrollList>();
  scroller->SetSpacing(10);
  scroller->SetPadding(10, 10);
  auto* view = base.AddComponent<StoreSlotView>();
  view->scroller = scroller;
  view->space = kCellWidth;

  GameObject* cellGo = ui::MakeChild(templates, type == StoreCellView::ITEM_TYPE::Special ? "SpecialCell" : "RecommendCell",
                                     Place::Anchored({0, 0.5f}, {kCellWidth, kCellHeight}));
  auto* cell = cellGo->AddComponent<StoreCellView>();
  // The whole-cell button sits on the cell itself: a touch on the row's
  // picture or frame reaches it from the item drawn over it, while the
  // item's own buttons keep their touches.
  ui::AddImage(*cellGo, ui::Look::Of(Color(0, 0, 0, 0)));
  // The transparent image added just before gives this button an area that can be touched without
  // being seen.
  cell->button = cellGo->AddComponent<engine::Button>();
  cell->light = ui::MakeImage(*cellGo, "Light", Place::Fill(), ui::Look::Of(Color(1, 1, 1, 0.05f)))->gameObject();
  cell->light->GetComponent<engine::Image>()->SetRaycastTarget(false);
  ui::MakeChild(*cellGo, "Item", Place::Fill());
  // Both lists get the same pair in the same order, the recommend item at 0 and the special item
  // at 1.
  cell->itemPrefabs = prefabs;
  view->cellViewPrefab = cell;
  return view;
}

// A two-row grid of item views made by `make`, each inside a holder button
// named after its grid position.
template <class Make>
void Grid(StorePopup::Menu& menu, GameObject& base, int count, Make make) {
  // Buttons and Items are filled in step: entry i of Buttons is the holder of entry i of Items,
  // and the holder's name is that index as text.
  ui::ScrollViewParts parts = ui::MakeScrollView(base, "Scroll", Place::Fill(), false, ui::ContentLayout::None,
                                                 ui::Look::Of(Color(0, 0, 0, 0)));
  menu.scroll = parts.scroll;
  parts.scroll->SetVertical(false);
  parts.scroll->SetHorizontal(true);
  GameObject& content = *parts.content->gameObject();
  for (int i = 0; i < count; ++i) {
    // Items run down first, then right: i / 2 is the column and i % 2 the row. Item 5 lands in
    // column 2, lower row, at x = 91 + 182 * 2 = 455 and y = -8 - 226 = -234.
    const float x = kGridColumn * 0.5f + kGridColumn * static_cast<float>(i / 2);
    const float y = i % 2 == 0 ? -4.0f : -8.0f - kGridHolderHeight;
    GameObject* holder = ui::MakeButton(content, std::to_string(i),
                                        Place::Anchored({0, 1}, {kGridHolderWidth, kGridHolderHeight}, {x, y}),
                                        ui::Look::Of(Color(0, 0, 0, 0)), {}, "")
                             .button->gameObject();
    menu.Buttons.push_back(holder);
    menu.Items.push_back(make(*holder));
  }
}

// A grid item: the picture on top, the price under it.
template <class T>
T* GridItem(GameObject& holder) {
  auto* item = Item<T>(holder, "Item", Place::Fill(), Place::Anchored({0.5f, 1}, {141, 141}, {0, -10}),
                       Place::Anchored({0.5f, 0}, {160, 40}, {0, 12}));
  // A loaded picture takes its own 256 units; 256 * 0.55 = 140.8 brings it back to the 141 units
  // reserved for it.
  item->rawImageBox->transform()->SetLocalScale({kGridPictureScale, kGridPictureScale, 1});
  return item;
}

StoreItem* PlainItem(GameObject& holder) { return GridItem<StoreItem>(holder); }

// The order of the steps matters: the tab bases have to exist before anything is put in them, and
// the item templates before the two lists that point to them. The popup component goes on the root
// first, and the parts are written into its fields as they are made.
void BuildStore(GameObject& root) {
  ui::SetPlace(root, Place::Fill());
  auto* pop = root.AddComponent<StorePopup>();
  pop->popupBase = &root;
  pop->blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.7f)))->gameObject();
  GameObject* contents = ui::MakeImage(root, "Contents", Place::Center({1120, 620}), ui::Look::Of(kPanel))->gameObject();
  pop->contentsBase = contents;
  // Both steps are derived from the grid's column, 182 and 91, which keeps them matched to the
  // places that Grid computes.
  pop->itemSpaceValue = kGridColumn;
  pop->scrollSpaceValue = kGridColumn * 0.5f;
  pop->messageBase = ui::MakeChild(*contents, "Message", Place::Anchored({0.5f, 0}, {800, 30}, {0, 20}));
  pop->messageText.push_back(Label(*pop->messageBase, "Text", Place::Fill(), 20, kDim));

  // The header: the four currencies.
  GameObject* header = ui::MakeImage(*contents, "Header", Place::Anchored({0.5f, 1}, {1100, 56}, {0, -12}), ui::Look::Of(kFrame))
                           ->gameObject();
  using Cash = PaymentCategoryControl::PaymentCash::TYPE;
  // The names, the currencies and the four assignments after the loop rely on one shared order; an
  // entry moved in one of them alone would put a balance beside another currency's picture.
  const char* names[] = {"Headphone", "RhythmPoint", "Diamond", "VintreCoin"};
  const Cash currencies[] = {Cash::Headphone, Cash::RhythmPoint, Cash::Diamond, Cash::VintreCoin};
  engine::Text* texts[4];
  for (int i = 0; i < 4; ++i) {
    GameObject* box = ui::MakeChild(*header, names[i], Place::Anchored({0, 0.5f}, {200, 44}, {230 + 200.0f * i, 0}));
    ui::MakeImage(*box, "Icon", Place::Anchored({0, 0.5f}, {30, 30}, {20, 0}), ui::Look::Simple(CurrencySprite(currencies[i])));
    texts[i] = Label(*box, "Value", Place::Anchored({0, 0.5f}, {160, 40}, {120, 0}), 24, Color::white(),
                     engine::TextAnchor::MiddleLeft);
  }
  pop->headphone = texts[0];
  pop->rhythmPoint = texts[1];
  pop->diamond = texts[2];
  pop->vintreCoin = texts[3];
  pop->btnX = ButtonCache(Button(*header, "BtnX", Place::Anchored({1, 0.5f}, {48, 48}, {-30, 0}), Color(0.8f, 0.3f, 0.3f, 1), "X"));

  GameObject* templates = ui::MakeChild(root, "Templates", Place::Fill());
  // The width left for the tabs is 1120 - 200 - 10 = 910 units, exactly five grid columns of 182.
  GameObject* area = ui::MakeChild(*contents, "Area", Place::Fill(200, 10, 76, 64));
  GameObject* tabs = ui::MakeChild(*contents, "Tabs", Place::Anchored({0, 1}, {180, 500}, {14, -76}));
  for (int i = 0; i < StorePopup::kTabCount; ++i) {
    StorePopup::Menu& m = pop->menus[static_cast<size_t>(i)];
    // Tabs are 62 high and 70 apart, which leaves 8 units between them. The button itself is
    // transparent; what shows are the state pictures laid over it.
    GameObject* tab = ui::MakeButton(*tabs, std::to_string(i), Place::Anchored({0.5f, 1}, {176, 62}, {0, -70.0f * i}),
                                     ui::Look::Of(Color(0, 0, 0, 0)), {}, "")
                          .button->gameObject();
    m.tabButton = tab;
    m.stateObjs[0] = ui::MakeImage(*tab, "Off", Place::Fill(), ui::Look::Of(kFrame))->gameObject();
    m.stateObjs[1] = ui::MakeImage(*tab, "On", Place::Fill(), ui::Look::Of(kButton))->gameObject();
    // Each state has its own title, so a tab's text must be written to both entries, off first and
    // on second. The pictures cover the tab's button and therefore let touches through.
    for (auto& state : m.stateObjs) {
      state->GetComponent<engine::Image>()->SetRaycastTarget(false);
      m.textTitleObj.push_back(Label(*state, "Title", Place::Fill(), 20));
    }
    m.ItemBase = ui::MakeChild(*area, "Tab" + std::to_string(i), Place::Fill());
  }

  // Item templates of the two recycling tabs.
  GameObject* itemTemplates = ui::MakeChild(*templates, "Items", Place::Fill());
  RecommendStoreItem* recommend = RecommendItem(*itemTemplates);
  SpecialStoreItem* special = SpecialItem(*itemTemplates);
  using IT = StoreCellView::ITEM_TYPE;
  auto& rec = pop->menu(StorePopup::TYPE::Recommend);
  rec.slots = SlotList(*rec.ItemBase, *templates, IT::Recommand, {recommend, special});
  pop->pointRewardPanel = ui::MakeImage(*rec.ItemBase, "PointReward", Place::Anchored({0, 0.5f}, {200, 380}, {10, 0}),
                                        ui::Look::Of(kFrame))
                              ->gameObject();
  Label(*pop->pointRewardPanel, "Title", Place::Anchored({0.5f, 1}, {190, 40}, {0, -30}), 22);
  auto& spe = pop->menu(StorePopup::TYPE::Special);
  pop->specialMessageBase = ui::MakeChild(*spe.ItemBase, "SpecialMessage", Place::Anchored({0.5f, 0}, {600, 30}, {0, -20}));
  pop->specialMessage = Label(*pop->specialMessageBase, "Text", Place::Fill(), 20, kDim);
  spe.slots = SlotList(*spe.ItemBase, *templates, IT::Special, {recommend, special});

  using T = StorePopup::TYPE;
  // Nine items need five columns, and the last one, item 8, stands alone at the top of its column.
  for (T t : {T::Diamond, T::RhythmPoint, T::Headphone})
    Grid(pop->menu(t), *pop->menu(t).ItemBase, 9, [](GameObject& h) { return PlainItem(h); });
  Grid(pop->menu(T::CardPack), *pop->menu(T::CardPack).ItemBase, 9, [](GameObject& h) {
    auto* item = GridItem<CardPackStoreItem>(h);
    item->cardPack = ui::MakeRawImage(*item->gameObject(), "Icon", Place::Anchored({0, 1}, {64, 64}, {6, -6}), nullptr);
    item->cardPack->transform()->SetLocalScale({kIconScale, kIconScale, 1});
    item->previewButton = Button(*item->gameObject(), "Preview", Place::Anchored({1, 1}, {40, 40}, {-6, -6}), kButton, "?");
    item->holderObject = &h;
    return item;
  });

  auto& inv = pop->menu(T::InvenExpand);
  // A single centred holder replaces the grid, and menu.scroll is not set for this tab. The holder
  // is still named by its index and entered at position 0 of Buttons and Items, so the tab keeps
  // the same shape as the grid tabs.
  auto holder = ui::MakeButton(*inv.ItemBase, "0", Place::Center({620, 360}), ui::Look::Of(Color(0, 0, 0, 0)), {}, "");
  auto* expand = Item<InvenExpandStoreItem>(*holder.button->gameObject(), "Item", Place::Fill(),
                                            Place::Anchored({0, 0.5f}, {230, 230}, {30, 0}),
                                            Place::Anchored({1, 0}, {300, 50}, {-20, 60}));
  expand->rawImageBox->transform()->SetLocalScale({kExpandPictureScale, kExpandPictureScale, 1});
  expand->currentQuantity = Label(*expand->gameObject(), "Current", Place::Anchored({1, 1}, {300, 50}, {-20, -70}), 26);
  expand->increasedQuantity = Label(*expand->gameObject(), "Increased", Place::Anchored({1, 1}, {300, 40}, {-20, -130}), 22, kDim);
  // The price and its maximum text take the same 300 by 50 place, so they are alternatives.
  // objPrice is the price label's own object, which carries the currency icon with it.
  expand->objPrice = expand->textPrice->gameObject();
  expand->objPriceMax = ui::MakeChild(*expand->gameObject(), "PriceMax", Place::Anchored({1, 0}, {300, 50}, {-20, 60}));
  expand->textPriceMax = Label(*expand->objPriceMax, "Text", Place::Fill(), 24, kDim);
  expand->holder = holder.button;
  inv.Buttons.push_back(holder.button->gameObject());
  inv.Items.push_back(expand);

  // The three buttons under the lists.
  GameObject* buttons = ui::MakeChild(*contents, "Buttons", Place::Anchored({1, 0}, {630, 46}, {-20, 10}));
  // Three buttons of 200 with two gaps of 15 fill the row's 630 units, hence the offsets 0, 215
  // and 430.
  pop->btnAd = Button(*buttons, "BtnAd", Place::Anchored({0, 0.5f}, {200, 44}, {0, 0}), kButton, "");
  pop->btnProbability = Button(*buttons, "BtnProbability", Place::Anchored({0, 0.5f}, {200, 44}, {215, 0}), kButton, "");
  // Button hands back just the object, so the caption made inside it is looked up here; true lets
  // the search include inactive objects.
  pop->probabilityText = pop->btnProbability->GetComponentInChildren<engine::Text>(true);
  pop->btnPopupStore = Button(*buttons, "BtnPopupStore", Place::Anchored({0, 0.5f}, {200, 44}, {430, 0}), kButton, "");
  pop->popupStoreText = pop->btnPopupStore->GetComponentInChildren<engine::Text>(true);
  // Switching off the shared parent hides the cell and item templates together, while the fields
  // that point at them keep their targets for making cells.
  templates->SetActive(false);
}

}  // namespace

void RegisterStoreTemplates() {
  // Ties the builder to the name that StoreAssist passes to ViewControl::OpenPopup, joined to the
  // popups' base path. This has to run before the first opening; the same call registers the buy,
  // detail, list and send popups too.
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + StorePopup::kName, &BuildStore);
  // The store's own confirmation takes the place of the shell's plain one.
  RegisterStoreBuyTemplate();
  RegisterStoreDetailTemplate();
  RegisterPopupListStoreTemplate();
  RegisterStoreSendTemplate();
  RegisterPopupStoreTemplates();
}

}  // namespace gn
