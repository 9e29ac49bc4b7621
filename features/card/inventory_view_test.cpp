// The inventory screen's views as the screen's template builds them: the
// deck slots' places, the pager's jumps and reloads, the card cells' light,
// the sort panel, the four layouts and the action panel's intensify button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/button_event.h"
#include "app/ui/kit/canvas/number_box.h"
#include "app/ui/layout_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/card/card_widget_templates.h"
#include "features/card/inven_card_view.h"
#include "features/card/inven_group_view.h"
#include "features/card/inventory_templates.h"
#include "features/card/inventory_view.h"

namespace gn {
namespace {

using engine::Vector2;

using engine::GameObject;
using ui_test::Overlap;

class InventoryViewTest : public ::testing::Test {
 protected:
  // The engine has to exist before scene objects are made, and the card widget templates are
  // registered before the scene that uses them is built. Two frames then run before a test body
  // looks at the view.
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(60);
    engine::Screen::SetSize(1136, 640);
    RegisterCardWidgetTemplates();
    BuildInventorySceneRoot();
    view_ = engine::Object::FindObjectOfType<InventoryView>();
    ASSERT_NE(view_, nullptr);
    Frames(2);
  }
  void TearDown() override {
    // The scene goes first, while its engine still exists; the null check covers a SetUp that
    // stopped early. Resetting the screen keeps the 1136 by 640 size from leaking into later
    // tests.
    if (auto* root = engine::GameObject::Find("InventoryScene")) engine::Object::DestroyImmediate(root);
    engine_.reset();
    engine::Screen::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame();
  }
  // These read the object's own flag, not its parents': a panel switched on under a hidden parent
  // still counts as on. A missing object counts as off.
  static bool On(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
  static bool On(const View* v) { return v && v->gameObject()->activeSelf(); }
  static bool On(const Ext::Quarn3D::UI::ButtonCache& b) { return b.gameObject && b.gameObject->activeSelf(); }

  std::unique_ptr<engine::ManualEngine> engine_;
  // Borrowed from the scene, which TearDown destroys; not to be used after that.
  InventoryView* view_ = nullptr;
};

// Needs no engine, since SlotPosition is static and works from numbers alone. Slots lie iv.x = 85
// apart and centred: five members start at -2 x 85 = -170, four at -1.5 x 85 = -127.5. Seven split
// into four over three, with the second row at iv.y = -116. Thirteen split into seven over six,
// both rows 2.5 left of centre: -3 x 85 - 2.5 = -257.5 and -2.5 x 85 - 2.5 = -215. The rows with 2
// and 15 members expect the origin for every slot.
TEST(InvenGroupSlots, PlacesFollowTheMemberCount) {
  const Vector2 iv{85, -116};
  struct Row {
    int32_t m, summary;
    std::vector<Vector2> at;
  };
  // With a summary, four members part in the middle: each half moves out by 16, from -42.5 to
  // -58.5 on the left and from 42.5 to 58.5 on the right, while the step of 85 within a half
  // stays.
  const Row rows[] = {
      {3, 0, {{-85, -50}, {0, -50}, {85, -50}}},
      {3, 1, {{-95, -50}, {0, -50}, {95, -50}}},  // 10 units wider with a summary line
      {4, 0, {{-127.5f, -50}, {-42.5f, -50}, {42.5f, -50}, {127.5f, -50}}},
      {4, 1, {{-143.5f, -50}, {-58.5f, -50}, {58.5f, -50}, {143.5f, -50}}},
      {5, 0, {{-170, -50}, {-85, -50}, {0, -50}, {85, -50}, {170, -50}}},
      {7, 0, {{-127.5f, 0}, {-42.5f, 0}, {42.5f, 0}, {127.5f, 0}, {-85, -116}, {0, -116}, {85, -116}}},
      {13, 0, {{-257.5f, 0}, {-172.5f, 0}, {-87.5f, 0}, {-2.5f, 0}, {82.5f, 0}, {167.5f, 0}, {252.5f, 0},
               {-215, -116}, {-130, -116}, {-45, -116}, {40, -116}, {125, -116}, {210, -116}}},
      {2, 1, {{0, 0}, {0, 0}}},
      {15, 0, std::vector<Vector2>(15, Vector2{0, 0})},
  };
  // The length of the position list drives the slot index, so a new row needs one position per
  // member to be checked in full.
  for (const Row& r : rows)
    for (size_t i = 0; i < r.at.size(); ++i) {
      const Vector2 at = InvenGroupItemView::SlotPosition(static_cast<int32_t>(i), r.m, r.summary, iv);
      EXPECT_FLOAT_EQ(at.x, r.at[i].x) << r.m << " members, summary " << r.summary << ", slot " << i;
      EXPECT_FLOAT_EQ(at.y, r.at[i].y) << r.m << " members, summary " << r.summary << ", slot " << i;
    }
  // 14 members: two rows of seven, shifted half a step and 45 left.
  EXPECT_FLOAT_EQ(InvenGroupItemView::SlotPosition(0, 14, 0, iv).x, -257.5f);
  // Slot 13 is the seventh of the lower row: -257.5 + 6 x 85 = 252.5.
  EXPECT_FLOAT_EQ(InvenGroupItemView::SlotPosition(13, 14, 0, iv).x, 252.5f);
  EXPECT_FLOAT_EQ(InvenGroupItemView::SlotPosition(13, 14, 0, iv).y, -116);
}

// A pager of `pages` pages whose cells draw a deck of `members`.
struct Decks {
  // Read at each call. The pagers are given the functor by std::ref, so a test can change this
  // after SetData and see the new deck on the next Refresh; a copy would keep the old count.
  int32_t members = 5;
  // Fills the item's own params in place and returns them, so the reference stays good after the
  // call. Fields not set here keep their former values.
  InvenGroupItemView::Params& operator()(InvenGroupItemView& item, int32_t index) {
    auto& p = item.GetParam();
    p.name = "Group " + std::to_string(index);
    p.memberCount = members;
    p.cardParams.assign(static_cast<size_t>(members), CardSmallView::Params{});
    p.gradeValue = -1;
    return p;
  }
};

TEST_F(InventoryViewTest, PagerCellsAreNamedByIndexAndDrawTheirDeck) {
  InvenGroupView* pager = view_->GroupView();
  Decks decks{.members = 20};  // more members than the page has slots: the 14 it has are drawn
  pager->SetData(3, std::ref(decks));
  Frames(2);
  // Cells are looked up by name, and a cell's name is its data index, so "0" is the first page.
  engine::GameObject* cell = pager->Scroller()->scrollRect()->content()->Find("0")->gameObject();
  ASSERT_NE(cell, nullptr);
  auto* group = cell->GetComponent<InvenGroupCellView>();
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->Item(), nullptr);
  EXPECT_EQ(group->Item()->groupName->text(), "Group 0");
  int shown = 0;
  // Counts the slots switched on, which ends at the 14 on the page although the deck has 20.
  for (const auto& b : group->Item()->cardButtonList) shown += b->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 14);
  // No deck at all: no slot shown.
  decks.members = 0;
  // Redraws the live cells at once, so the count below is taken without running a frame.
  pager->Refresh();
  shown = 0;
  for (const auto& b : group->Item()->cardButtonList) shown += b->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 0);
  // The item view's events reach the pager's own, the card help as its 6.
  std::vector<int32_t> heard;
  using E = InvenGroupView::EVENT;
  // e is captured by value because the loop variable changes; heard is shared by the five handlers
  // and so keeps the order in which events arrive.
  for (auto e : {E::Item, E::AutoEquip, E::SelectSubGroup, E::Help, E::CardHelp})
    pager->BindEvent(e, [&heard, e] { heard.push_back(static_cast<int32_t>(e)); });
  // A null object is enough here, as the handlers note only the event's number.
  group->Item()->OnCardItem(nullptr);
  group->Item()->OnClickCardHelp(nullptr);
  EXPECT_EQ(heard, (std::vector<int32_t>{0, 6}));
  // The page is a copy of the template: its own buttons raise the events.
  heard.clear();
  InvenGroupItemView* page = group->Item();
  // Fires the button's own click listeners with the button's object, with no pointer or hit test
  // involved. The numbers heard then show that the copied page's listeners lead back to this
  // pager.
  auto press = [](engine::Button* b) { b->onClickObject().Invoke(b->gameObject()); };
  press(page->cardButtonList[3].get());
  press(page->autoEquipButton.get());
  press(page->selectSubGroup->GetComponent<engine::Button>());
  press(page->helpButton->GetComponent<engine::Button>());
  EXPECT_EQ(heard, (std::vector<int32_t>{0, 1, 2, 3}));
}

// Four pages have the indexes 0 to 3, so -1 wraps to 3 and 4 wraps to 0. The place is compared
// with the start of the target cell rather than with a fixed number, so a change of cell width
// does not break the test.
TEST_F(InventoryViewTest, PagerJumpsWrapAndReportOnlyTweenedJumps) {
  InvenGroupView* pager = view_->GroupView();
  Decks decks;
  pager->SetData(4, std::ref(decks));
  std::vector<int32_t> completed;
  pager->PageJumpComplete = [&completed](int32_t page) { completed.push_back(page); };
  engine::RecyclingScrollList* list = pager->Scroller();
  pager->JumpToDataIndex(-1, false);
  Frames(2);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), list->GetCellStart(3));
  pager->JumpToDataIndex(4, false);
  Frames(2);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), list->GetCellStart(0));
  EXPECT_TRUE(completed.empty()) << "a jump without a tween is not reported";
  pager->JumpToDataIndex(-1, true);
  // A tweened jump arrives over several frames; 60 gives it time to end before the report and the
  // final place are checked.
  Frames(60);
  ASSERT_FALSE(completed.empty());
  EXPECT_EQ(completed.front(), 3);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), list->GetCellStart(3));
}

// The two counts part here: SetData on an inactive pager stores 5 in maxCount, while the scroller
// goes on with the 2 cells it was loaded with.
TEST_F(InventoryViewTest, PagerDataWhileInactiveKeepsTheCountWithoutReloading) {
  InvenGroupView* pager = view_->GroupView();
  Decks decks;
  pager->SetData(2, std::ref(decks));
  pager->gameObject()->SetActive(false);
  pager->SetData(5, std::ref(decks));
  EXPECT_EQ(pager->maxCount, 5);
  EXPECT_EQ(pager->Scroller()->NumberOfCells(), 2);
  pager->JumpToDataIndex(1, false);  // nothing while inactive
  EXPECT_FLOAT_EQ(pager->Scroller()->ScrollPosition(), 0);
}

TEST_F(InventoryViewTest, MaterialCellsLightOnlyOutsideTheIntensifyState) {
  InvenCardView* cards = view_->CardView();
  std::vector<CardSmallView::Params> params(3);
  params[1].isMaterialCard = true;
  // The callback lends pointers into params, so the vector has to outlive the cells' use of it and
  // must not be resized meanwhile. The true is the flag that Refresh(false) below takes back.
  cards->SetData(3, true, [&params](CardSmallView&, int32_t i) { return &params[static_cast<size_t>(i)]; });
  Frames(2);
  auto cellOf = [cards](const char* name) {
    return cards->Scroller()->scrollRect()->content()->Find(name)->gameObject()->GetComponent<InvenCardCellView>();
  };
  // Entry 0 is not a material card, so it stays dark although the flag is on.
  EXPECT_FALSE(cellOf("0")->LightVisible());
  EXPECT_TRUE(cellOf("1")->LightVisible());
  EXPECT_FLOAT_EQ(cellOf("1")->transform()->localScale().x, 0.8f);
  // Same data, flag off: the light has to go out on the live cell without a new SetData.
  cards->Refresh(false);
  EXPECT_FALSE(cellOf("1")->LightVisible());
  // A tap raises the card list's event with the cell, named by its index.
  std::string tapped;
  cards->BindEvent(InvenCardView::EVENT::Item, [&tapped](int32_t, std::any go) {
    // std::any_cast throws unless the stored type matches exactly, so this also pins that the
    // event carries a GameObject pointer.
    tapped = std::any_cast<engine::GameObject*>(go)->name();
  });
  cellOf("2")->button->onClick().Invoke();
  EXPECT_EQ(tapped, "2");
}

// The handlers play the scene's part: the panel raises Open or Close, and the handler answers by
// calling sort->Open or sort->Close. The index 1 given to Init picks "High", the second of the
// three names.
TEST_F(InventoryViewTest, SortButtonOpensThenClosesAndAChoiceClosesFirst) {
  InvenSortView* sort = view_->SortView();
  sort->Init(1, {"Low", "High", "New"}, {"Group", "Material", "Lock"});
  EXPECT_EQ(sort->sortText->text(), "High");
  std::vector<std::string> heard;
  sort->BindEvent(InvenSortView::EVENT::Open, [&] {
    heard.push_back("open");
    sort->Open(1, {true, false, true});
  });
  sort->BindEvent(InvenSortView::EVENT::Close, [&] {
    heard.push_back("close");
    sort->Close(1);
  });
  // Notes whether the panel is still open when the choice is reported, which is how the order is
  // tested: "newest open" would mean the report came before the closing.
  sort->BindEvent(InvenSortView::EVENT::Newest, [&] { heard.push_back(sort->IsOpened() ? "newest open" : "newest"); });
  sort->OnSort(nullptr);
  EXPECT_TRUE(sort->IsOpened());
  EXPECT_TRUE(On(sort->opened));
  // Follows from Open(1, {true, false, true}): sort entry 1 is marked, the first switch is on and
  // the second off.
  EXPECT_TRUE(On(sort->sortButtonsInfo[1].selectedObj));
  EXPECT_FALSE(On(sort->sortButtonsInfo[0].selectedObj));
  EXPECT_TRUE(On(sort->switchButtonsInfo[0].onObj));
  EXPECT_TRUE(On(sort->switchButtonsInfo[1].offObj));
  sort->OnSort(nullptr);
  EXPECT_FALSE(sort->IsOpened());
  EXPECT_FALSE(On(sort->opened));
  sort->OnSort(nullptr);
  sort->OnNewest(nullptr);
  // No second "close" is expected: a choice closes the panel itself without raising Close.
  EXPECT_EQ(heard, (std::vector<std::string>{"open", "close", "open", "newest"}));
  EXPECT_EQ(sort->sortText->text(), "New");
}

// Takes the layouts in turn on one view, so each starts from what the one before left, and a panel
// that was not switched off would be caught.
TEST_F(InventoryViewTest, LayoutsSwitchTheirPanelsAndButtonsWithOrWithoutSellBundle) {
  struct Row {
    void (InventoryView::*layout)();
    bool select, group, cards, sort, equip, intensify, back, store, sell;
  };
  const Row rows[] = {
      {&InventoryView::ShowDefaultLayout, false, true, true, true, false, false, true, true, true},
      {&InventoryView::ShowMainLayout, true, false, true, true, false, false, true, true, false},
      {&InventoryView::ShowEquipLayout, true, false, false, false, true, false, false, false, false},
      {&InventoryView::ShowIntensifyLayout, true, false, true, true, false, true, true, true, false},
  };
  // The round with the button has to come first, since the second round destroys it for good.
  for (bool withSell : {true, false}) {
    if (!withSell) {
      // From here on the cache's object is gone, so BtnSellBundle gives null and the layouts have
      // to pass over the button.
      engine::Object::DestroyImmediate(view_->btnSellBundle.gameObject.get());
      EXPECT_EQ(view_->BtnSellBundle(), nullptr);
    }
    for (const Row& r : rows) {
      (view_->*r.layout)();
      const std::string at = withSell ? "with sell bundle" : "without sell bundle";
      EXPECT_EQ(On(view_->SelectView()), r.select) << at;
      EXPECT_EQ(On(view_->GroupView()), r.group) << at;
      EXPECT_EQ(On(view_->CardView()), r.cards) << at;
      EXPECT_EQ(On(view_->SortView()), r.sort) << at;
      EXPECT_EQ(On(view_->EquipView()), r.equip) << at;
      EXPECT_EQ(On(view_->IntensifyView()), r.intensify) << at;
      // No layout turns these two on, so the table has no column for them.
      EXPECT_FALSE(On(view_->MainView()));
      EXPECT_FALSE(On(view_->NoneView()));
      EXPECT_EQ(On(view_->btnBack), r.back) << at;
      EXPECT_EQ(On(view_->btnStore), r.store) << at;
      if (withSell) {
        EXPECT_EQ(On(view_->btnSellBundle), r.sell) << at;
      }
    }
    // The last row was the intensify layout, which leaves the back button on, so Hide has
    // something to switch off here.
    view_->Hide();
    EXPECT_FALSE(On(view_->btnBack));
    EXPECT_FALSE(On(view_->bottom));
    view_->Show();
    EXPECT_TRUE(On(view_->btnStore));
  }
  // The back button raises the system back event with itself.
  bool back = false;
  view_->BindEvent(SYSTEM_EVENT::Back, [&back] { back = true; });
  view_->btnBack.Button()->onClickObject().Invoke(view_->btnBack.gameObject.get());
  EXPECT_TRUE(back);
}

// The two R rows at max expect the same result with and without an event, which pins that max
// level wins over it.
TEST_F(InventoryViewTest, ActionPanelPicksTheIntensifyButtonByCardAndLevel) {
  InvenCardMainView* main = view_->MainView();
  // Switched on by hand, as the layouts leave this panel off.
  main->gameObject()->SetActive(true);
  struct Row {
    bool r, max, event;
    bool plainShown, eventShown;
    const char* label;
    // interactable and sweep are compared only when the plain button shows, and sparkle only when
    // the event one does; in the other rows the value is not read.
    bool interactable, sweep, sparkle;
  };
  const Row rows[] = {
      {false, true, false, true, false, "upgrade", true, false, false},
      {false, false, true, false, true, "powerup", true, false, false},
      {false, false, false, true, false, "powerup", true, false, false},
      {true, true, false, true, false, "max", false, false, false},
      {true, true, true, true, false, "max", false, false, false},
      {true, false, true, false, true, "ratingup", true, false, true},
      {true, false, false, true, false, "ratingup", true, true, false},
  };
  for (const Row& r : rows) {
    InvenCardMainView::Params p;
    p.isRCard = r.r;
    p.isMaxLevel = r.max;
    p.isEvent = r.event;
    p.maxLevelText = "max", p.upgradeText = "upgrade", p.powerupText = "powerup", p.ratingupText = "ratingup";
    p.exchangeText = "exchange", p.infoText = "info", p.equipText = "equip", p.unequipText = "unequip";
    // Tied to the card kind just so that the rows draw both labels of the change button: an
    // equipped card offers "unequip".
    p.isEquip = r.r;
    main->Refresh(p);
    const std::string row = std::string(r.r ? "R" : "ordinary") + (r.max ? " at max" : " below") +
                            (r.event ? ", event" : "");
    EXPECT_EQ(On(main->btnIntensify), r.plainShown) << row;
    EXPECT_EQ(main->btnIntensifyEvent->gameObject()->activeSelf(), r.eventShown) << row;
    // Reads the label from the button on show; the hidden one may still hold the text of an
    // earlier row.
    const std::string label = r.eventShown ? main->btnIntensifyEvent->button.Text() : main->btnIntensify.Text();
    EXPECT_EQ(label, r.label) << row;
    if (r.plainShown) {
      EXPECT_EQ(main->btnIntensify.Interactable(), r.interactable) << row;
      EXPECT_EQ(main->btnIntensify.IsSweep(), r.sweep) << row;
    }
    if (r.eventShown) {
      EXPECT_EQ(main->btnIntensifyEvent->sparkle->gameObject()->activeSelf(), r.sparkle) << row;
    }
    EXPECT_EQ(main->btnChange.Text(), r.r ? "unequip" : "equip");
    EXPECT_EQ(main->btnInfo.Text(), "info");
  }
}

// Draws the rows one after another on the same panel, so a button or colour left over from an
// earlier row would fail the next.
TEST_F(InventoryViewTest, IntensifyPanelHeaderSpaceTryButtonsAndMaterialSlots) {
  InvenCardIntensifyView* panel = view_->IntensifyView();
  panel->gameObject()->SetActive(true);
  // The loops and indexes below count on five slots, so a template with another number stops the
  // test here.
  ASSERT_EQ(panel->MaterialList().size(), 5u);
  struct Row {
    bool r, max, event, low;
    const char* header;
    bool plain, styled;
    engine::Color32 colour;
  };
  // Taken from the panel and not written out, so the test still holds if the template sets other
  // colours.
  const engine::Color32 low = panel->probabilityLow, high = panel->probabilityHigh;
  const Row rows[] = {
      {true, false, false, true, "Chance", true, false, low},
      {true, false, true, false, "Chance", false, true, high},
      {false, false, false, true, "Chance ", true, false, low},
      {false, false, true, true, "Chance ", false, true, low},
      {false, true, false, true, "Chance ", true, false, high},  // at max the colour is always the high one
  };
  for (const Row& r : rows) {
    InvenCardIntensifyView::Params p;
    p.isRCard = r.r, p.isMaxLevel = r.max, p.isEvent = r.event, p.isLow = r.low;
    p.probabilityHeader = "Chance";
    p.probability = "40%";
    p.tryText = "Try";
    p.price = 12345;
    // An upgrade target's empty slots: only the first invites a card.
    p.materialParams.resize(5);
    p.materialParams[0].isEnabled = true;
    panel->Refresh(p);
    const std::string row = std::string(r.r ? "R" : "ordinary") + (r.max ? " at max" : "") + (r.event ? ", event" : "");
    EXPECT_EQ(panel->probabilityHeader->text(), r.header) << row;
    EXPECT_EQ(On(panel->btnTry), r.plain) << row;
    EXPECT_EQ(panel->btnTryEvent->gameObject()->activeSelf(), r.styled) << row;
    // The price in comma-grouped digits on the try button shown, drawn whole.
    const Ext::Quarn3D::UI::ButtonCache& shown = r.styled ? panel->btnTryEvent->button : panel->btnTry;
    EXPECT_EQ(shown.Price(), "12,345") << row;
    EXPECT_EQ(ui_test::TextsNotWhole({shown.PriceLabel(), shown.Label()}), std::vector<std::string>{}) << row;
    // Red and green are enough to tell the two apart: by the class's defaults they are 255 and 90
    // for low, 120 and 230 for high.
    EXPECT_EQ(panel->probability->color().ToColor32().r, r.colour.r) << row;
    EXPECT_EQ(panel->probability->color().ToColor32().g, r.colour.g) << row;
    // Slot 0 is the one with isEnabled set; none of the five has cardParams, so no mount may show.
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(On(panel->MaterialList()[i]->enabled), i == 0) << row << ", slot " << i;
      EXPECT_FALSE(On(panel->MaterialList()[i]->mountObj)) << row;
    }
  }
  // A chosen material card is mounted in its slot.
  InvenCardIntensifyView::Params p;
  p.materialParams.resize(5);
  // An emplace without arguments is enough: the slot's Refresh asks whether the optional holds a
  // value, and default card params count as a card.
  p.materialParams[2].cardParams.emplace();
  p.materialParams[2].cardParams->isMaterialCard = true;
  panel->Refresh(p);
  EXPECT_TRUE(On(panel->MaterialList()[2]->mountObj));
  EXPECT_FALSE(On(panel->MaterialList()[2]->enabled));
}

TEST_F(InventoryViewTest, TheActionPanelCountsTheThemeChangersHeld) {
  InvenCardMainView* main = view_->MainView();
  main->gameObject()->SetActive(true);
  ASSERT_NE(main->numberExchange, nullptr);
  // 3 and 12 try one and two places; 0 has to show a single digit rather than a blank.
  for (int32_t held : {3, 12, 0}) {
    InvenCardMainView::Params p;
    p.exchangeCount = held;
    p.exchangeText = "exchange";
    main->Refresh(p);
    EXPECT_EQ(main->numberExchange->Value(), static_cast<uint32_t>(held));
    int digits = 0;
    // Adds up the digit places switched on, which is the number of digits drawn.
    for (const auto& place : main->numberExchange->elems) digits += place.gameObject->activeSelf() ? 1 : 0;
    EXPECT_EQ(digits, held >= 10 ? 2 : 1) << held;
  }
  // Takes the parents into account, unlike activeSelf, and so shows that the number is not hidden
  // by an object above it.
  EXPECT_TRUE(main->numberExchange->gameObject()->activeInHierarchy());
}

// The texts of the large-card panels, as long as the sample's, show whole
// at every window size, and none lies under the panel's lock toggle.
TEST_F(InventoryViewTest, TheLargeCardPanelsDrawTheirNamesAndThemeWhole) {
  InvenCardSelectView* select = view_->SelectView();
  InvenCardEquipView* equip = view_->EquipView();
  // This layout shows the select and equip panels together, and comes before both refreshes so
  // that the texts are measured on active panels.
  view_->ShowEquipLayout();
  InvenCardSelectView::Params p;
  p.groupName = "ムーンライトボーイズ";
  p.artistName = "ムーンライトボーイズ メンバー4";
  p.themeHeader = "テーマ";
  p.themeName = "デビュー 2";
  select->Refresh(p);
  InvenCardEquipView::Params q;
  q.groupName = p.groupName;
  q.artistName = p.artistName;
  q.themeHeader = p.themeHeader;
  // The select panel takes the theme name as an optional, the equip panel as a plain string; the
  // value was set above, so the dereference holds.
  q.themeName = *p.themeName;
  equip->Refresh(q);
  EXPECT_EQ(select->themeName->text(), "デビュー 2");
  EXPECT_EQ(equip->themeName->text(), "デビュー 2");
  // TextsNotWhole gives back the texts that are cut, so an empty list is a pass and a failure
  // prints which ones they are.
  EXPECT_EQ(ui_test::TextsNotWhole({select->groupName.get(), select->artistName.get(), select->themeHeader.get(),
                                    select->themeName.get(), equip->groupName.get(), equip->artistName.get(),
                                    equip->themeHeader.get(), equip->themeName.get()}),
            std::vector<std::string>{});
  for (engine::Text* text : {select->groupName.get(), select->artistName.get(), select->themeName.get()})
    EXPECT_FALSE(Overlap(*text->gameObject(), *select->ToggleLock()->gameObject())) << text->gameObject()->name();
}

// In each layout the panels and buttons shown lie apart: none covers a
// button or another panel.
TEST_F(InventoryViewTest, NoPanelOfALayoutLiesOverAButtonOrAnotherPanel) {
  struct Row {
    const char* name;
    void (InventoryView::*layout)();
    View* extra;  // the panel the scene adds to the layout
  };
  const Row rows[] = {{"default", &InventoryView::ShowDefaultLayout, nullptr},
                      {"main", &InventoryView::ShowMainLayout, view_->MainView()},
                      {"main, empty slot", &InventoryView::ShowMainLayout, view_->NoneView()},
                      {"equip", &InventoryView::ShowEquipLayout, nullptr},
                      {"intensify", &InventoryView::ShowIntensifyLayout, nullptr}};
  for (const Row& r : rows) {
    (view_->*r.layout)();
    // Has to follow the layout call, whose HideAll would switch the panel off.
    if (r.extra) r.extra->gameObject()->SetActive(true);
    std::vector<engine::GameObject*> shown;
    // The card panel is not in this list; its scroller and its count stand for it below.
    for (View* panel : std::initializer_list<View*>{view_->SelectView(), view_->NoneView(), view_->MainView(),
                                                    view_->EquipView(), view_->IntensifyView(), view_->GroupView(),
                                                    view_->SortView()})
      if (On(panel)) shown.push_back(panel->gameObject());
    // The card list draws its cards below its count's strip.
    if (On(view_->CardView())) {
      shown.push_back(view_->CardView()->Scroller()->gameObject());
      shown.push_back(view_->CardView()->count->gameObject());
    }
    for (const auto* button : {&view_->btnBack, &view_->btnStore, &view_->btnSellBundle})
      if (On(*button)) shown.push_back(button->gameObject.get());
    // b starts after a, so each pair is tested once and nothing is tested against itself; six
    // objects give 15 pairs.
    for (size_t a = 0; a < shown.size(); ++a)
      for (size_t b = a + 1; b < shown.size(); ++b)
        EXPECT_FALSE(Overlap(*shown[a], *shown[b])) << r.name << ": " << shown[a]->name() << " and " << shown[b]->name();
  }
}

// The deck page: its name, summary, slots and the grade and theme blocks
// each show whole and none lies over another, for decks of one row, two rows
// and a single member, graded or not.
TEST_F(InventoryViewTest, TheDeckPagesBlocksShowWholeAndApart) {
  // Copies the item from the cell prefab straight under the pager, without SetData, so the page is
  // filled by hand. The copy stays until TearDown destroys the scene it hangs in.
  GameObject* made = engine::Object::Instantiate(view_->GroupView()->cellViewPrefab->item.get(),
                                                 view_->GroupView()->transform());
  made->SetActive(true);
  auto* page = made->GetComponent<InvenGroupItemView>();
  ASSERT_NE(page, nullptr);
  struct Row {
    int32_t members;
    int32_t grade, score, themeLevel;
  };
  // Seven members make two rows, four over three, while three and five make one. Grade and theme
  // vary as well: 1200 is the one score long enough for a comma, and theme level 0 goes with an
  // empty themeText.
  for (const Row& r : {Row{7, 2, 200, 2}, Row{3, -1, 0, 0}, Row{1, 4, 1200, 3}, Row{5, 0, 0, 1}}) {
    const std::string at = std::to_string(r.members) + " members, grade " + std::to_string(r.grade);
    // The params live in the page and persist between rows, so a field left unset would carry over
    // from the deck before.
    InvenGroupItemView::Params& p = page->GetParam();
    p.name = "ムーンライトボーイズ";
    p.memberCount = r.members;
    p.summaryCount = 3;
    p.cardParams.assign(static_cast<size_t>(r.members), CardSmallView::Params{});
    p.summary = {"ボーカル", "ダンス", "リズム"};
    p.gradeHeader = "デッキグレード";
    p.gradeEmpty = "なし";
    p.gradeValue = r.grade;
    p.gradeScore = r.score;
    p.themeHeader = "テーマ";
    p.themeEmpty = "なし";
    p.themeLevel = r.themeLevel;
    p.themeText = r.themeLevel > 0 ? "テーマボーナス III" : "";
    p.autoEquipText = "自動装備";
    page->Refresh(p);
    std::vector<engine::Text*> texts{page->groupName.get(),  page->gradeHeader.get(), page->gradeEmpty.get(),
                                     page->gradeText.get(),  page->themeHeader.get(), page->themeEmpty.get(),
                                     page->themeLevel.get(), page->themeText.get(),   page->autoEquipText.get()};
    for (const auto& line : page->summary) texts.push_back(line.get());
    std::vector<engine::Text*> shownTexts;
    // Refresh can hide a text according to the deck, and a hidden one is not measured; the parents
    // count too, so a text in a hidden block is left out.
    for (engine::Text* t : texts)
      if (t->gameObject()->activeInHierarchy()) shownTexts.push_back(t);
    EXPECT_EQ(ui_test::TextsNotWhole(shownTexts), std::vector<std::string>{}) << at;
    std::vector<engine::GameObject*> parts;
    // An empty text draws nothing, so its rectangle may lie over another part without harm.
    for (engine::Text* t : shownTexts)
      if (!t->text().empty()) parts.push_back(t->gameObject());
    for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{page->grade.get(), page->theme.get()})
      if (g->gameObject()->activeInHierarchy()) parts.push_back(g->gameObject());
    for (const auto& slot : page->cardButtonList)
      if (slot->gameObject()->activeInHierarchy()) parts.push_back(slot->gameObject());
    for (size_t a = 0; a < parts.size(); ++a)
      for (size_t b = a + 1; b < parts.size(); ++b)
        EXPECT_FALSE(Overlap(*parts[a], *parts[b])) << at << ": " << parts[a]->name() << " and " << parts[b]->name();
    // The score is drawn with a plus sign and grouped digits.
    if (r.score == 1200) {
      EXPECT_EQ(page->gradeText->text(), "+1,200");
    }
  }
}

}  // namespace
}  // namespace gn
