// The sub-group picker: the opening toggle on, the on and off parts of each
// item following its toggle, the opener told each item that turns on, and a
// toggle whose name is no number ignored.

#include "features/select_music/change_group/select_sub_group_popup.h"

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
#include "features/select_music/change_group/sub_group_view.h"

namespace gn {
namespace {

constexpr const char* kPicker = "Custom/Popup_TestSubGroupPicker";

class SelectSubGroupPopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    // Registered under the base path plus kPicker, while the tests open the popup by kPicker
    // alone.
    engine::Resources::RegisterTemplate(std::string(Popup::basePath) + kPicker, [](engine::GameObject& root) {
      root.AddComponent<engine::RectTransform>();
      auto* pop = root.AddComponent<SelectSubGroupPopup>();
      engine::GameObject* contents = engine::ui::MakeChild(root, "Contents", engine::ui::Place{});
      engine::GameObject* items = engine::ui::MakeChild(*contents, "Items", engine::ui::Place{});
      engine::GameObject* item = engine::ui::MakeChild(*items, "Item", engine::ui::Place{});
      item->AddComponent<engine::Toggle>();
      engine::GameObject* base = engine::ui::MakeChild(*item, "Base", engine::ui::Place{});
      engine::ui::MakeChild(*base, "On", engine::ui::Place{});
      engine::ui::MakeChild(*base, "Off", engine::ui::Place{});
      pop->itemTemplate = item;
      pop->itemParent = items;
      pop->contents = contents;
      // Three items a row, 220 apart across and 140 down: index 4 lands in the second column of
      // the second row, at (220, -140).
      pop->itemInterval = {220, -140};
      pop->itemRowCount = 3;
      pop->defaultContentsHeight = 300;
    });
  }

  // Reads the part's own active switch, not whether its parents are active; a part that is not
  // found counts as not shown.
  static bool Shown(engine::GameObject* item, const char* part) {
    engine::Transform* t = item->transform()->Find(part);
    return t && t->gameObject()->activeSelf();
  }
  static engine::Toggle* ToggleOf(engine::GameObject* item) { return item->GetComponent<engine::Toggle>(); }

  // The indices given to valueChangedCallback, in the order they arrived, so a repeated or extra
  // call shows up as well.
  std::vector<int32_t> told;
};

TEST_F(SelectSubGroupPopupTest, OpeningItemOnAndPartsFollowTheToggles) {
  auto p = std::make_shared<SelectSubGroupPopup::Params>();
  p->itemCount = 7;
  p->selectedIndex = 1;
  p->valueChangedCallback = [this](SelectSubGroupPopup*, int32_t i) { told.push_back(i); };
  auto* pop = dynamic_cast<SelectSubGroupPopup*>(ViewControl::OpenPopup(kPicker, p, {}));
  Frame();
  ASSERT_NE(pop, nullptr);
  ASSERT_EQ(pop->Items().size(), 7u);
  // Seven items at three a row take three rows. The first fits the default height, so the contents
  // grow by two steps: 300 + 2 * 140 = 580.
  EXPECT_EQ(engine::ui::RectOf(*pop->contents)->sizeDelta().y, 580);  // two rows more
  EXPECT_EQ(engine::ui::RectOf(*pop->Items()[4])->anchoredPosition().x, 220);
  EXPECT_EQ(engine::ui::RectOf(*pop->Items()[4])->anchoredPosition().y, -140);

  engine::GameObject* opened = pop->Items()[1].get();
  engine::GameObject* other = pop->Items()[3].get();
  EXPECT_TRUE(ToggleOf(opened)->isOn());
  // One entry only: OnBuild also runs OnValueChanged for each new item, but those toggles are off
  // and so report nothing.
  EXPECT_EQ(told, (std::vector<int32_t>{1}));
  EXPECT_TRUE(Shown(opened, "Base/On"));
  EXPECT_FALSE(Shown(opened, "Base/Off"));
  EXPECT_TRUE(Shown(other, "Base/Off"));
  EXPECT_FALSE(Shown(other, "Base/On"));

  // This template sets up no toggle group, so the opening item stays on beside this one and has to
  // be turned off by hand below.
  ToggleOf(other)->SetIsOn(true);
  EXPECT_EQ(told, (std::vector<int32_t>{1, 3}));
  EXPECT_TRUE(Shown(other, "Base/On"));
  EXPECT_FALSE(Shown(other, "Base/Off"));

  // Turning off tells nobody; the opening item never shows its off part.
  ToggleOf(opened)->SetIsOn(false);
  ToggleOf(other)->SetIsOn(false);
  EXPECT_EQ(told, (std::vector<int32_t>{1, 3}));
  EXPECT_FALSE(Shown(opened, "Base/On"));
  EXPECT_FALSE(Shown(opened, "Base/Off"));
  EXPECT_TRUE(Shown(other, "Base/Off"));

  // With a name that does not parse, OnValueChanged returns before it touches the parts or calls
  // the opener. The toggle itself is on, yet "Base/On" stays hidden and nothing is added to the
  // list.
  other->SetName("three");
  ToggleOf(other)->SetIsOn(true);
  EXPECT_EQ(told, (std::vector<int32_t>{1, 3}));
  EXPECT_FALSE(Shown(other, "Base/On"));

  pop->Close();
  Frame();
  EXPECT_TRUE(pop->Items().empty());
}

TEST_F(SelectSubGroupPopupTest, TheInventorysChooserShowsEachSubGroupAndMarksTheCurrentOne) {
  // Opens the inventory's own template instead of the small one from SetUp, so the item's
  // SubGroupView and the toggle group are tested along with the popup.
  RegisterChangeGroupTemplates();
  auto p = std::make_shared<SelectSubGroupPopup::Params>();
  p->itemCount = 3;
  p->selectedIndex = 1;
  std::vector<int32_t> turnedOn;
  // The opener fills each item here, as the popup knows nothing of SubGroupView. The mark is given
  // for index 1 to agree with selectedIndex; the two are set independently.
  p->createItemCallback = [](SelectSubGroupPopup*, int32_t i, engine::GameObject* item) {
    if (auto* view = item->GetComponent<SubGroupView>()) view->Set(nullptr, "Unit " + std::to_string(i), i == 1);
  };
  p->valueChangedCallback = [&turnedOn](SelectSubGroupPopup*, int32_t i) { turnedOn.push_back(i); };
  auto* pop = dynamic_cast<SelectSubGroupPopup*>(ViewControl::OpenPopup(kInventorySelectSubGroupPopup, p, {}));
  Frame();
  ASSERT_NE(pop, nullptr);
  ASSERT_EQ(pop->Items().size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    auto* view = pop->Items()[static_cast<size_t>(i)]->GetComponent<SubGroupView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->groupNameText.front()->text(), "Unit " + std::to_string(i));
    // This mark comes from the isSelected value passed to Set, not from the toggle, so it tells
    // which sub-group was current at opening.
    EXPECT_EQ(view->selectedObject->activeSelf(), i == 1);
  }
  // Two a row: the third item starts the second row.
  EXPECT_LT(engine::ui::RectOf(*pop->Items()[2])->anchoredPosition().y,
            engine::ui::RectOf(*pop->Items()[1])->anchoredPosition().y);
  EXPECT_EQ(turnedOn, std::vector<int32_t>{1});
  // Turning on the third item makes the group turn the second off. That change reaches
  // OnValueChanged too, but an item going off is not reported, so only 2 is added.
  pop->Items()[2]->GetComponent<engine::Toggle>()->SetIsOn(true);
  EXPECT_EQ(turnedOn, (std::vector<int32_t>{1, 2}));
  // The group lets one toggle be on.
  EXPECT_FALSE(pop->Items()[1]->GetComponent<engine::Toggle>()->isOn());
  EXPECT_TRUE(pop->Items()[2]->transform()->Find("Base/On")->gameObject()->activeSelf());
  pop->Close();
  Frame();
}

}  // namespace
}  // namespace gn
