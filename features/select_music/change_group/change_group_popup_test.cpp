// The group picker: the grid and the contents' growth, the clamped highlight
// with its callbacks, touches that report without moving the highlight, and
// the items dropped on close.

#include "features/select_music/change_group/change_group_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_builder.h"
#include "features/select_music/change_group/change_group_templates.h"

namespace gn {
namespace {

using Axis = ChangeGroupPopup::ScrollAxis;
// Registered with Popup::basePath in front, but handed to OpenPopup without it.
constexpr const char* kChooser = "Custom/Popup_TestChooser";

TEST(ChangeGroupPopupLayoutTest, GridPlacesAndContentsGrowth) {
  // Seven items at three a row: rows of 3, 3 and 1.
  const engine::Vector2 interval{200, -150};
  struct Place {
    int32_t index;
    float x, y;
  };
  // Indexes 2 and 3 lie on either side of a row break. Index 6 is column 6 % 3 = 0 and row 6 / 3 =
  // 2, hence y = -300.
  for (const Place c : {Place{0, 0, 0}, Place{2, 400, 0}, Place{3, 0, -150}, Place{6, 0, -300}}) {
    const auto at = ChangeGroupPopup::ItemPosition(c.index, 3, interval);
    EXPECT_EQ(at.x, c.x) << c.index;
    EXPECT_EQ(at.y, c.y) << c.index;
  }
  // A row count below 1 keeps every item in the first row.
  EXPECT_EQ(ChangeGroupPopup::ItemPosition(5, 0, interval).x, 1000);
  EXPECT_EQ(ChangeGroupPopup::ItemPosition(5, 0, interval).y, 0);

  struct Growth {
    int32_t count, rowCount;
    Axis axis;
    float growth;
  };
  // Six items fill two rows exactly and must grow by one step, (6 - 1) / 3 = 1; dividing 6 by 3
  // would give one too many. Four items in a horizontal list take three steps of 200.
  const Growth cases[] = {
      {7, 3, Axis::Vertical, 300},  {6, 3, Axis::Vertical, 150}, {1, 3, Axis::Vertical, 0},
      {4, 1, Axis::Horizontal, 600}, {7, 3, Axis::None, 0},      {0, 3, Axis::Vertical, 0},
  };
  for (const auto& c : cases) {
    // Exact float comparison works because these are small whole numbers.
    EXPECT_EQ(ChangeGroupPopup::ContentsGrowth(c.count, c.rowCount, interval, c.axis), c.growth)
        << c.count << " items, " << c.rowCount << " a row";
  }
}

class ChangeGroupPopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    // Sets the fields OnBuild reads for a vertical grid. helpButton stays unset, so these popups
    // also cover a build without one.
    engine::Resources::RegisterTemplate(std::string(Popup::basePath) + kChooser, [](engine::GameObject& root) {
      root.AddComponent<engine::RectTransform>();
      auto* pop = root.AddComponent<ChangeGroupPopup>();
      engine::GameObject* contents = engine::ui::MakeChild(root, "Contents", engine::ui::Place{});
      engine::ui::RectOf(*contents)->SetSizeDelta({700, 400});
      engine::GameObject* items = engine::ui::MakeChild(*contents, "Items", engine::ui::Place{});
      engine::GameObject* item = engine::ui::MakeChild(*items, "Item", engine::ui::Place{});
      // OnBuild adds the tap listener only to items that have a Button, which the touch test
      // needs.
      item->AddComponent<engine::Button>();
      pop->itemTemplate = item;
      pop->itemParent = items;
      pop->contents = contents;
      pop->itemInterval = {200, -150};
      pop->itemRowCount = 3;
      pop->scrollAxis = ChangeGroupPopup::ScrollAxis::Vertical;
      // The same height as the contents are given above; OnBuild adds the growth to this field,
      // not to the current size.
      pop->defaultContentsHeight = 400;
      pop->defaultItemBasePosY = -20;
    });
  }

  // All callbacks write to one journal, so the tests can check the order between different
  // callbacks as well as their arguments.
  ChangeGroupPopup* Open(int32_t count, int32_t selected) {
    auto p = std::make_shared<ChangeGroupPopup::Params>();
    p->itemCount = count;
    p->selectedIndex = selected;
    // An arbitrary tag that should come back unchanged in the click entries.
    p->type = 4;
    p->createItemCallback = [this](ChangeGroupPopup*, int32_t i, engine::GameObject*) {
      journal.push_back("create " + std::to_string(i));
    };
    p->selectItemCallback = [this](ChangeGroupPopup*, int32_t i, engine::GameObject* item) {
      // The item is null when the highlight is cleared, which the journal records as "none".
      journal.push_back("select " + std::to_string(i) + (item ? " " + item->name() : " none"));
    };
    p->deselectItemCallback = [this](ChangeGroupPopup*, int32_t i, engine::GameObject*) {
      journal.push_back("deselect " + std::to_string(i));
    };
    p->groupClickedCallback = [this](ChangeGroupPopup*, int32_t i, int32_t type) {
      journal.push_back("click " + std::to_string(i) + " type " + std::to_string(type));
    };
    auto* pop = dynamic_cast<ChangeGroupPopup*>(ViewControl::OpenPopup(kChooser, p, {}));
    Frame();
    return pop;
  }

  std::vector<std::string> journal;
};

TEST_F(ChangeGroupPopupTest, BuildsNamedItemsAndGrowsTheContents) {
  ChangeGroupPopup* pop = Open(7, -1);
  ASSERT_NE(pop, nullptr);
  ASSERT_EQ(pop->Items().size(), 7u);
  EXPECT_EQ(pop->Items()[4]->name(), "4");
  // Item 4 at three a row is column 1, row 1.
  const auto at = engine::ui::RectOf(*pop->Items()[4])->anchoredPosition();
  EXPECT_EQ(at.x, 200);
  EXPECT_EQ(at.y, -150);
  // The default 400 plus two row steps of 150 for seven items.
  EXPECT_EQ(engine::ui::RectOf(*pop->contents)->sizeDelta().y, 700);
  EXPECT_EQ(engine::ui::RectOf(*pop->itemParent)->anchoredPosition().y, -20);
  EXPECT_FALSE(pop->itemTemplate->activeSelf());
  EXPECT_EQ(journal.front(), "create 0");
  // A fresh popup already holds -1, so asking for -1 returns early without a select callback.
  EXPECT_EQ(pop->SelectedIndex(), -1);

  // The popup is still read after closing, so this relies on the object outliving its Close.
  pop->Close();
  Frame();
  EXPECT_TRUE(pop->Items().empty());
  EXPECT_EQ(pop->SelectedIndex(), -1);
}

TEST_F(ChangeGroupPopupTest, HighlightIsClampedAndToldOnce) {
  ChangeGroupPopup* pop = Open(3, 5);
  ASSERT_NE(pop, nullptr);
  // Index 5 is clamped to the last of three items.
  EXPECT_EQ(pop->SelectedIndex(), 2);
  EXPECT_EQ(journal.back(), "select 2 2");

  journal.clear();
  pop->SetSelectedIndex(2);  // the same value: nobody is told
  EXPECT_TRUE(journal.empty());

  // Any negative value clears the highlight. The old item is told first, then the select callback
  // runs with -1 and no item.
  pop->SetSelectedIndex(-7);
  EXPECT_EQ(pop->SelectedIndex(), -1);
  EXPECT_EQ(journal, (std::vector<std::string>{"deselect 2", "select -1 none"}));

  journal.clear();
  // Nothing was highlighted before, so no deselect entry comes first.
  pop->SetSelectedIndex(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"select 1 1"}));
}

TEST_F(ChangeGroupPopupTest, TouchReportsTheTypeAndKeepsTheHighlight) {
  ChangeGroupPopup* pop = Open(3, 0);
  ASSERT_NE(pop, nullptr);
  // Drops the create and select entries from opening, leaving just what the tap causes.
  journal.clear();
  // Goes through the listener bound in OnBuild, so it also checks that the name "2" is parsed back
  // to the index.
  pop->Items()[2]->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"click 2 type 4"}));
  EXPECT_EQ(pop->SelectedIndex(), 0);

  // An item renamed to something that is no number is ignored.
  journal.clear();
  pop->Items()[1]->SetName("x1");
  // Calls the handler directly; parsing stops at the "x", so the click callback is never reached.
  pop->OnClickItem(pop->Items()[1].get());
  EXPECT_TRUE(journal.empty());
}

TEST_F(ChangeGroupPopupTest, RegisteredScreensBuildTheirItems) {
  RegisterChangeGroupTemplates();
  // Each screen is opened twice, without and then with its help button.
  for (const char* name : {kChangeGroupPopup, kSelectSubGroupPopup}) {
    for (const bool help : {false, true}) {
      auto p = std::make_shared<ChangeGroupPopup::Params>();
      p->itemCount = 4;
      p->helpBtn = help;
      int32_t helped = 0;
      // Captures a local by reference, which works because the popup is closed before the loop
      // body ends.
      p->helpClickedCallback = [&helped](ChangeGroupPopup*) { ++helped; };
      auto* pop = dynamic_cast<ChangeGroupPopup*>(ViewControl::OpenPopup(name, p, {}));
      Frame();
      ASSERT_NE(pop, nullptr) << name;
      EXPECT_EQ(pop->Items().size(), 4u) << name;
      ASSERT_TRUE(pop->helpButton) << name;
      EXPECT_EQ(pop->helpButton->activeSelf(), help) << name;
      // Invoked even in the round where the button is switched off: the listener is bound whatever
      // helpBtn says.
      pop->helpButton->GetComponent<engine::Button>()->onClick().Invoke();
      // Exactly one call also on the second opening: if a kept popup bound its listener again, the
      // count would be 2.
      EXPECT_EQ(helped, 1) << name;
      pop->Close();
      Frame();
    }
  }
}

}  // namespace
}  // namespace gn
