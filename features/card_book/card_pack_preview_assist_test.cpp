// The card-pack preview over the sample catalogue: which cards a pack gives
// and in what order, the group menu, choosing an entry, the layout's rows and
// headers, the menu arrows, and the caller told once.

#include "features/card_book/card_pack_preview_assist.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_widget_templates.h"
#include "features/card/group_item.h"
#include "features/card_book/card_pack_view.h"
#include "features/reward/reward_test_support.h"

namespace gn {
namespace {

using RET = CardPackPreviewPopup::RET_CREATE_ITEM;

// Runs the real popup in the sample world, collecting the sounds played and the results the
// callers receive.
class CardPackPreviewTest : public rewardtest::RewardWorld {
 protected:
  void SetUp() override {
    RewardWorld::SetUp();
    RegisterCardWidgetTemplates();
    RegisterCardPackPreviewPopupTemplate();
    Popup::PlaySound = [this](std::string_view s) { sounds.emplace_back(s); };
  }
  // Closes the preview before the tables it reads. The sound hook captures the fixture, so it is
  // cleared before the fixture goes away.
  void TearDown() override {
    CardPackPreviewAssist::Close();
    Popup::PlaySound = nullptr;
    CardPackYearControl::Close();
    Storage<int32_t, CardPackYearData>::Close();
    RewardWorld::TearDown();
  }
  // Loads the given rows keyed by code32 before opening the control that serves them to
  // CardPackYearControl::Find.
  static void YearlyPacks(const std::string& json) {
    cardtest::OpenTable<int32_t, CardPackYearData>(json, [](const CardPackYearData& d) { return d.code32; },
                                                   "CardPackYearData");
    CardPackYearControl::Open();
  }
  static CardPackPreviewPopup* Shown() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<CardPackPreviewPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  // Opens the preview and runs until its popup is up.
  CardPackPreviewPopup* OpenPreview(int32_t code, Popup* parent = nullptr) {
    CardPackPreviewAssist::Open(parent, code, 0, [this](bool ok) { results.push_back(ok); });
    // The popup appears only after the preload has called back, so frames are run until then.
    // After 600 of them the helper gives up and returns null, which the tests check for.
    for (int i = 0; i < 600 && !Shown(); ++i) Frame();
    Frame(2);  // the popup builds once started
    return Shown();
  }
  // Group 1 moved to a display index far above the others (in both orders),
  // so that its key difference no longer fits 32 bits.
  static void FarGroupOne() {
    // Index 30000 times the sort's weight of 100000 is 3,000,000,000, above the 32-bit limit of
    // 2,147,483,647.
    rapidjson::Document doc;
    doc.Parse(cardtest::ContentTable("GroupData").c_str());
    ASSERT_TRUE(doc.IsArray());
    bool moved = false;
    for (auto& row : doc.GetArray()) {
      if (!row.IsObject() || !row.HasMember("code") || row["code"].GetInt() != 1) continue;
      row["orderIndex"].SetInt(30000);
      row["secondOrderIndex"].SetInt(30000);
      moved = true;
    }
    // A fatal assertion leaves only the function it stands in and needs a void return type, so the
    // helper returns nothing and the calling test goes on.
    ASSERT_TRUE(moved) << "group 1 in the sample";
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    cardtest::Groups(out.GetString());
    // Both controls are opened again so that groups and cards are built from the changed table.
    GroupControl::Open();
    CardControl::Open();
  }
  // Counts straight from the card list, independent of the filter under test.
  static int PositiveCards() {
    int n = 0;
    for (const auto& card : CardControl::List()) n += card->Percentage() > 0 ? 1 : 0;
    return n;
  }
  std::vector<std::string> sounds;
  std::vector<bool> results;
};

// Sets the three cases of the filter side by side: no pack, a pack with an empty list and a pack
// with two themes.
TEST_F(CardPackPreviewTest, APackGivesItsPositiveShareCardsAndAYearlyPackOnlyItsThemes) {
  FarGroupOne();
  YearlyPacks(R"([{"code":7,"name":"1","category":18,"themeList":"[]"},)"
              R"({"code":8,"name":"1","category":18,"themeList":"[12,41]"}])");
  EXPECT_EQ(static_cast<int>(CardPackPreviewAssist::PackCards(nullptr).size()), PositiveCards());
  EXPECT_TRUE(CardPackPreviewAssist::PackCards(CardPackYearControl::Find(7)).empty());
  const auto themed = CardPackPreviewAssist::PackCards(CardPackYearControl::Find(8));
  ASSERT_EQ(themed.size(), 3u + 6u);
  for (const auto& card : themed) EXPECT_TRUE(card->ThemeCode() == 12 || card->ThemeCode() == 41);
  // Group 4 sorts before group 1 (its index is lower) although its theme code is higher.
  EXPECT_EQ(themed.front()->ThemeCode(), 41);
  EXPECT_EQ(themed.back()->ThemeCode(), 12);

  // A pack code with no yearly pack previews every card.
  CardPackPreviewPopup* pop = OpenPreview(99);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(static_cast<int>(pop->ItemObjects().size()), PositiveCards());
}

// Checks each neighbouring pair, which is enough to prove the whole order.
TEST_F(CardPackPreviewTest, GroupsSortByIndexInWideArithmeticThenThemeThenArtist) {
  FarGroupOne();
  const auto cards = CardPackPreviewAssist::PackCards(nullptr);
  ASSERT_FALSE(cards.empty());
  EXPECT_EQ(cards.back()->GroupCode(), 1) << "the highest index last";
  for (size_t i = 1; i < cards.size(); ++i) {
    const auto& a = *cards[i - 1];
    const auto& b = *cards[i];
    // A missing group counts as index 0, the same value the sort uses.
    const int ga = a.Group() ? a.Group()->Index() : 0, gb = b.Group() ? b.Group()->Index() : 0;
    ASSERT_LE(ga, gb) << i;
    // Theme codes are ordered only within one group index, so a pair that crosses groups says
    // nothing about them.
    if (ga != gb) continue;
    EXPECT_LE(a.ThemeCode(), b.ThemeCode()) << i;
    if (a.ThemeCode() == b.ThemeCode() && a.Artist() && b.Artist()) {
      EXPECT_LE(a.Artist()->Index(), b.Artist()->Index()) << i;
    }
  }
}

// Covers the way from the menu's toggles through the assist back to the rebuilt list.
TEST_F(CardPackPreviewTest, TheMenuGathersSubGroupsAndChoosingAnEntryNarrowsTheList) {
  CardPackPreviewPopup* pop = OpenPreview(0);
  ASSERT_NE(pop, nullptr);
  CardPackPreviewAssist* a = CardPackPreviewAssist::Instance();
  ASSERT_NE(a, nullptr);
  // Groups 4 and 5 share one gathering entry; the cards without a group add none.
  ASSERT_EQ(a->GroupItemList().size(), 5u);
  EXPECT_TRUE(a->GroupItemList()[3]->IsSubGroup());
  std::vector<int> codes;
  for (const auto& g : a->GroupItemList()) codes.push_back(g->GroupCode());
  // Group 5 is absent because it is gathered under the entry whose code is 4.
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 4, 6}));
  // Five groups and the all-cards entry make six objects, named "0" to "5".
  ASSERT_EQ(pop->MenuObjects().size(), 6u);
  EXPECT_EQ(pop->MenuObjects()[5]->name(), "5");
  EXPECT_FALSE(pop->MenuObjects()[5]->transform()->Find("Line")->gameObject()->activeSelf());
  EXPECT_TRUE(pop->MenuObjects()[4]->transform()->Find("Line")->gameObject()->activeSelf());
  EXPECT_TRUE(pop->MenuObjects()[0]->GetComponent<engine::Toggle>()->isOn());

  const size_t all = pop->ItemObjects().size();
  struct Case {
    int entry;
    // Entry 4 gathers two groups, so it shows 18 + 21 = 39 cards under two group headers.
    size_t cards;
    size_t groups;
  } cases[] = {{4, 18 + 21, 2}, {2, 12, 1}, {5, 3, 1}, {1, 9, 1}, {0, all, 7}};
  // Entry 0 comes last because it is already chosen at the start, where RefreshItems would return
  // early and nothing would be rebuilt.
  for (const Case& c : cases) {
    auto* toggle = pop->MenuObjects()[static_cast<size_t>(c.entry)]->GetComponent<engine::Toggle>();
    // Cleared for each case, so the comparison below proves that one choice plays one sound,
    // though it also switches another entry off.
    sounds.clear();
    toggle->SetIsOn(true);
    EXPECT_EQ(a->GroupIndex(), c.entry);
    EXPECT_EQ(pop->ItemObjects().size(), c.cards) << c.entry;
    EXPECT_EQ(pop->GroupObjects().size(), c.groups) << c.entry;
    EXPECT_EQ(sounds, std::vector<std::string>{AssetControl::SOUND_SELECT});
    EXPECT_TRUE(pop->MenuObjects()[static_cast<size_t>(c.entry)]->transform()->Find("BoxOn/Emblem")->gameObject()
                    ->activeSelf());
  }
  EXPECT_TRUE(a->CardDataList().empty()) << "entry 0 shows the whole list without rebuilding one";
  // Choosing the shown entry again lays nothing out anew.
  const engine::GameObject* first = pop->ItemObjects()[0].get();
  a->RefreshItems(pop, 0);
  EXPECT_EQ(pop->ItemObjects()[0].get(), first);
}

// Replaces the assist's item handler with a scripted list of kinds, so positions can be worked out
// without the sample cards.
TEST_F(CardPackPreviewTest, TheLayoutCountsRowsHeadersAndLinesAsTheItemsAsk) {
  CardPackPreviewPopup* pop = OpenPreview(0);
  ASSERT_NE(pop, nullptr);
  auto* p = dynamic_cast<CardPackPreviewPopup::Params*>(pop->GetParam());
  std::vector<RET> kinds;
  p->createItemCallback = [&kinds](CardPackPreviewPopup*, int32_t i, engine::GameObject*) {
    return kinds[static_cast<size_t>(i)];
  };
  // Three columns keep the rows short enough to fill by hand.
  pop->itemColumnCount = 3;
  const float rowY = pop->itemInterval.y, x = pop->itemInterval.x;
  auto height = [&] { return pop->contents->sizeDelta().y - pop->defaultContentsHeight; };
  auto at = [](const engine::Ref<engine::GameObject>& go) { return engine::ui::RectOf(*go.get())->anchoredPosition(); };

  kinds = {RET::Group, RET::End};
  // Two of three places are used, so the next free place is still on row 0 and adds no height.
  pop->RefreshItem(2);
  EXPECT_FLOAT_EQ(height(), 0);
  kinds = {RET::Group, RET::Normal, RET::End};
  pop->RefreshItem(3);
  EXPECT_FLOAT_EQ(height(), rowY) << "a full row leaves the next free place on the row below";

  // Group, card, new theme, new group: rows 0, 1 (after a theme gap) and 2
  // (after a group gap), a line under row 1.
  kinds = {RET::Group, RET::Normal, RET::Theme, RET::Group};
  pop->RefreshItem(4);
  const float theme = pop->themeIntervalY, group = pop->groupIntervalY;
  // Row 1 lies behind one theme gap. Row 2 lies behind one group gap and two theme gaps, because
  // the new group brings a theme header of its own.
  const float row1 = rowY + theme, row2 = 2 * rowY + group + 2 * theme;
  ASSERT_EQ(pop->ItemObjects().size(), 4u);
  EXPECT_EQ(at(pop->ItemObjects()[1]).x, x);
  EXPECT_EQ(at(pop->ItemObjects()[1]).y, 0);
  EXPECT_EQ(at(pop->ItemObjects()[2]).x, 0);
  EXPECT_FLOAT_EQ(at(pop->ItemObjects()[2]).y, -row1);
  EXPECT_FLOAT_EQ(at(pop->ItemObjects()[3]).y, -row2);
  // The two Group items and the one Theme item each make a theme header.
  ASSERT_EQ(pop->ThemeObjects().size(), 3u);
  EXPECT_EQ(pop->ThemeObjects()[1]->name(), "Theme2");
  EXPECT_FLOAT_EQ(at(pop->ThemeObjects()[1]).y, pop->defaultThemePosY - row1);
  // The underline belongs to a theme that starts inside a group. A theme header directly under a
  // group header hides it.
  EXPECT_TRUE(pop->ThemeObjects()[1]->transform()->Find("Line")->gameObject()->activeSelf());
  EXPECT_FALSE(pop->ThemeObjects()[2]->transform()->Find("Line")->gameObject()->activeSelf());
  ASSERT_EQ(pop->LineObjects().size(), 1u);
  EXPECT_EQ(pop->LineObjects()[0]->name(), "Line1");
  EXPECT_FLOAT_EQ(at(pop->LineObjects()[0]).y, pop->defaultLinePosY - row1);
  ASSERT_EQ(pop->GroupObjects().size(), 2u);
  EXPECT_EQ(pop->GroupObjects()[1]->name(), "Group2");
  EXPECT_FLOAT_EQ(at(pop->GroupObjects()[1]).y, pop->defaultGroupPosY - row2);
  // The last card leaves places free on row 2, so the height ends at that row's offset.
  EXPECT_FLOAT_EQ(height(), row2);

  // Without every handler nothing is laid out again.
  p->createGroupCallback = nullptr;
  kinds = {RET::Group};
  pop->RefreshItem(1);
  // The four earlier items remain because the missing handler is noticed before anything is
  // destroyed.
  EXPECT_EQ(pop->ItemObjects().size(), 4u);
}

// Seven entries with 400 / 100 = 4 in view leave three steps, so a tap moves the scroll position
// by a third.
TEST_F(CardPackPreviewTest, EachArrowTapMovesTheMenuOneStepOfItsRange) {
  CardPackPreviewPopup* pop = OpenPreview(0);
  ASSERT_NE(pop, nullptr);
  auto* p = dynamic_cast<CardPackPreviewPopup::Params*>(pop->GetParam());
  p->groupSize = 6;  // 7 entries, 4 of them in view
  pop->defaultMenuWidth = 400;
  pop->menuIntervalX = 100;
  pop->menuFrame->SetSizeDelta({1400, pop->menuFrame->sizeDelta().y});  // wider than the view
  engine::GameObject* right = pop->contentsBase->transform()->Find("Menu/RightButton")->gameObject();
  engine::GameObject* left = pop->contentsBase->transform()->Find("Menu/LeftButton")->gameObject();
  pop->menuScroll->SetHorizontalNormalizedPosition(0);
  const float third = 1.0f / 3;
  struct Step {
    // The fourth tap to the right stays at 1, and the tap to the left then counts from there to
    // two thirds.
    engine::GameObject* button;
    float expect;
  } steps[] = {{right, third}, {right, 2 * third}, {right, 1}, {right, 1}, {left, 2 * third}};
  for (const Step& s : steps) {
    pop->OnArrow(s.button);
    EXPECT_NEAR(pop->menuScroll->horizontalNormalizedPosition(), s.expect, 1e-4);
  }
  // The tap that could not move any further played its sound too.
  EXPECT_EQ(sounds.size(), 5u);
}

// Follows the callback through replacement, OK and the X button. Each opening adds exactly one
// result.
TEST_F(CardPackPreviewTest, TheCallerHearsOnceHowThePreviewClosedAndAnEarlierOneHearsFalse) {
  auto notice = std::make_shared<Popup::Params>();
  Popup* parent = ViewControl::OpenPopup("System/Popup_Notice_1Btn", notice);
  Frame(2);
  CardPackPreviewAssist::Open(parent, 0, 0, [this](bool ok) { results.push_back(ok); });
  CardPackPreviewPopup* pop = OpenPreview(0, parent);  // replaces the first before its popup opened
  ASSERT_NE(pop, nullptr);
  // The first caller hears false during the second Open, before the new popup is up.
  EXPECT_EQ(results, std::vector<bool>{false});
  pop->OnOk();
  Frame(2);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  // The assist has released itself by the time the result is in.
  EXPECT_EQ(CardPackPreviewAssist::Instance(), nullptr);

  pop = OpenPreview(0, parent);
  ASSERT_NE(pop, nullptr);
  pop->OnX();
  Frame(2);
  EXPECT_EQ(results, (std::vector<bool>{false, true, false}));
}

// No frame is run between the call and the check, so the answer has to come from within
// UpdateImage itself.
TEST(CardPackViewTest, WithoutAPathTheCallbackHearsFalseAtOnce) {
  engine::GameObject* go = engine::GameObject::Create("Pack");
  auto* view = go->AddComponent<CardPackView>();
  std::vector<bool> heard;
  view->UpdateImage(nullptr, [&heard](bool ok) { heard.push_back(ok); });
  EXPECT_EQ(heard, std::vector<bool>{false});
  engine::Object::DestroyImmediate(go);
}

}  // namespace
}  // namespace gn
