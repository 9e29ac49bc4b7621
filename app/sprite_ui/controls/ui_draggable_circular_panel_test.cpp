/*
 * Runs the panel frame by frame in a small scene and checks its slots, scroll position and
 * callbacks. Build makes a list of four controls, and its callbacks write each event to journal_,
 * so a test can compare both which events came and in what order. Most tests set the position
 * directly through SetScroll or SetItemCount; the touch fixture adds a collider and injects real
 * touches. Take empties the journal, so setup events have to be taken out before the step under
 * test.
 */
#include "app/sprite_ui/controls/ui_draggable_circular_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/sprite_ui/core/kit_test_support.h"
#include "engine/core/test_support.h"

namespace gn {
namespace {

using L = UIDraggableCircularPanel::LIST_ALGORITHM;
using engine::GameObject;

// The pairs straddle the rounding edge: 12.94 stays 12 while 12.95 already gives 13. The negative
// row pins that the two signs differ: 12.96 gives 13, but -12.96 gives -12.
TEST(UIDraggableCircularPanelMath, FloatToIntRoundsToOneDecimalThenCuts) {
  const std::pair<float, int> cases[] = {{12.94f, 12}, {12.95f, 13}, {12.96f, 13}, {-12.96f, -12}, {0.04f, 0}};
  for (auto [v, want] : cases) EXPECT_EQ(UIDraggableCircularPanel::FloatToInt(v), want) << v;
}

// View 300, item 100, four controls named 0 .. 3 under the base.
class CircularPanelTest : public kit_test::KitTest {
 protected:
  void Build(L algorithm, int viewSize = 300) {
    MakeRoot();
    UIPanel* panel = MakePanel();
    GameObject* go = GameObject::Create("List", panel->transform());
    base_ = GameObject::Create("Base", go->transform());
    // Created out of order on purpose, so that slot order can only come from the names and not
    // from the order of the children.
    for (const char* name : {"2", "0", "3", "1"}) GameObject::Create(name, base_->transform());
    cp_ = go->AddComponent<UIDraggableCircularPanel>();
    cp_->BasePositionTransfrom = base_->transform();
    cp_->ListAlgorithm = algorithm;
    cp_->ViewSize = viewSize;
    cp_->ItemSize = 100;
    cp_->OnEventUpdateData = [this](const UIDraggableCircularPanel::OnEventUpdateDataParam& p) {
      // The panel renames a control after the index it shows, so the name written here is the data
      // index: "data 4 slot 3" means item 4 in slot 3.
      journal_.push_back("data " + p.dpo->name() + " slot " + std::to_string(p.controlIndex));
    };
    cp_->OnEventUpdateCurrentIndex = [this](const UIDraggableCircularPanel::OnEventUpdateCurrentIndexParam& p) {
      journal_.push_back("first " + std::to_string(p.currentFirstIndex));
    };
    // The settings and callbacks are in place before this first frame, in which the component
    // starts.
    RunFrames(1);
  }
  // (index, position) of each slot.
  std::vector<std::pair<int, int>> Slots() const {
    std::vector<std::pair<int, int>> out;
    // The cast drops fractions, so these pairs are exact only at whole scroll positions.
    for (const auto& it : cp_->Items) out.emplace_back(it.index, static_cast<int>(it.position));
    return out;
  }
  std::vector<std::string> Take() { return std::exchange(journal_, {}); }

  GameObject* base_ = nullptr;
  UIDraggableCircularPanel* cp_ = nullptr;
  std::vector<std::string> journal_;
};

TEST_F(CircularPanelTest, BoundsAndTheSlotsShownAtAPosition) {
  Build(L::Limit);
  // The controls are taken in the order of their names' numbers.
  ASSERT_EQ(cp_->Items.size(), 4u);
  // Child 1 is the one created as "0".
  EXPECT_EQ(cp_->Items[0].go.get(), base_->transform()->GetChild(1)->gameObject());
  // Position 250 is two and a half items in, so item 2 is cut at the left edge and item 5 at the
  // right. That is why a view of three items needs a fourth control.
  cp_->SetItemCount(10, 250, true);
  EXPECT_EQ(cp_->CurrentViewItemCount, 3);
  EXPECT_EQ(cp_->MaximumScrollBounds, 700);
  EXPECT_EQ(cp_->CurrentFirstIndex, 2);
  EXPECT_EQ(Slots(), (std::vector<std::pair<int, int>>{{2, -50}, {3, 50}, {4, 150}, {5, 250}}));
  // The objects stand at the whole-unit cut of those positions (-50 cuts to -49).
  EXPECT_EQ(cp_->Items[0].go->transform()->localPosition().x, -49);
  EXPECT_EQ(cp_->Items[3].go->transform()->localPosition().x, 250);
  EXPECT_EQ(cp_->ToControlIndex(4), 2);
  EXPECT_TRUE(cp_->SendEventUpdateData(4, true));
  EXPECT_EQ(journal_.back(), "data 4 slot 2");
  EXPECT_FALSE(cp_->SendEventUpdateData(8, true));

  // Only the fraction counts, wrapped into the range: -0.25 becomes 0.75 of 700, which is 525, and
  // 1.5 becomes 0.5, which is 350.
  cp_->SetNormalizedPos(-0.25f);
  EXPECT_FLOAT_EQ(cp_->CurrentScrollPosition, 525);
  cp_->SetNormalizedPos(1.5f);
  EXPECT_FLOAT_EQ(cp_->CurrentScrollPosition, 350);
}

TEST_F(CircularPanelTest, AViewThatIsNotAWholeNumberOfItemsAddsTheOverhang) {
  Build(L::Limit, 250);
  // 2.5 items fit, counted as 3. The base distance is 7 * 100 = 700, and the 50 by which three
  // items exceed the view is added; without it the last item could not be scrolled fully into
  // view.
  cp_->SetItemCount(10, 0, true);
  EXPECT_EQ(cp_->CurrentViewItemCount, 3);
  EXPECT_EQ(cp_->MaximumScrollBounds, 750);
}

TEST_F(CircularPanelTest, ScrollingOneItemRefillsOnlyTheControlThatWrapped) {
  Build(L::Limit);
  cp_->SetItemCount(10, 0, true);
  Take();
  GameObject* first = cp_->Items[0].go.get();
  // Items 1, 2 and 3 keep their controls and just move down one slot, so they need no new data.
  // The control that showed 0 goes to the far end and takes 4.
  cp_->SetScroll(100, false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"first 1", "data 4 slot 3"}));
  EXPECT_EQ(cp_->Items[3].go.get(), first);
  EXPECT_EQ(first->name(), "4");
  EXPECT_EQ(cp_->Items[0].index, 1);

  // A new count at the same position without force leaves the controls alone;
  // with force every active control is filled.
  cp_->SetItemCount(12, 100, false);
  EXPECT_EQ(cp_->MaximumScrollBounds, 900);
  EXPECT_TRUE(Take().empty());
  cp_->SetItemCount(12, 100, true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"data 1 slot 0", "data 2 slot 1", "data 3 slot 2", "data 4 slot 3"}));
}

TEST_F(CircularPanelTest, ScrollingReusesTheControlsAndAllocatesNothing) {
  Build(L::Circular);
  cp_->SetItemCount(10, 0, true);
  std::vector<GameObject*> objects;
  for (const auto& it : cp_->Items) objects.push_back(it.go.get());
  int filled = 0;  // a callback that keeps nothing
  // The journalling callbacks build strings, which would allocate and spoil the count, so both are
  // replaced before the counter is created.
  cp_->OnEventUpdateData = [&filled](const UIDraggableCircularPanel::OnEventUpdateDataParam&) { ++filled; };
  cp_->OnEventUpdateCurrentIndex = nullptr;
  engine::test::AllocationCounter counter;
  // Ten items of 100 make a lap of 1000, so the loop crosses the seam twice. The forced call at
  // -120 covers wrapping from below as well.
  for (float pos = 0; pos < 2500; pos += 37) cp_->SetScroll(pos, false);
  cp_->SetScroll(-120, true);
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_GT(filled, 0);
  // Compared as a set, because the controls have changed slots by now.
  for (const auto& it : cp_->Items) EXPECT_NE(std::find(objects.begin(), objects.end(), it.go.get()), objects.end());
}

TEST_F(CircularPanelTest, ACircularListWrapsItsPosition) {
  Build(L::Circular);
  cp_->SetItemCount(10, 0, true);
  // -50 + 1000 = 950, so item 9 leads and item 0 follows it across the seam.
  cp_->SetScroll(-50, false);
  EXPECT_FLOAT_EQ(cp_->CurrentScrollPosition, 950);
  EXPECT_EQ(cp_->CurrentFirstIndex, 9);
  EXPECT_EQ(cp_->Items[0].index, 9);
  EXPECT_EQ(cp_->Items[1].index, 0);
  EXPECT_TRUE(cp_->Items[0].go->activeSelf());
}

TEST_F(CircularPanelTest, AStretchedListSpringsBackExactlyToItsEnd) {
  Build(L::LimitSpring);
  cp_->SetItemCount(10, 0, true);
  // The press comes before the stretch: a held list keeps its stretched position, and the spring
  // may act only after the release.
  cp_->OnPress(true);
  cp_->SetScroll(-80, false);
  EXPECT_FLOAT_EQ(cp_->CurrentScrollPosition, -80);
  EXPECT_EQ(cp_->SpringTargetPosition, 0);
  RunFrames(3);  // held: no spring
  EXPECT_FLOAT_EQ(cp_->CurrentScrollPosition, -80);
  cp_->OnPress(false);
  RunFrames(1);
  EXPECT_GT(cp_->CurrentScrollPosition, -80);
  RunFrames(120);
  // Compared exactly, not approximately: the spring has to land on its target and clear it, not
  // creep towards it.
  EXPECT_EQ(cp_->CurrentScrollPosition, 0.0f);
  EXPECT_EQ(cp_->SpringTargetPosition, UIDraggableCircularPanel::kNoSpring);
}

TEST_F(CircularPanelTest, APageFlickMovesAtMostOnePage) {
  Build(L::Limit);
  cp_->DragAlgorithm = UIDraggableCircularPanel::DRAG_ALGORITHM::Page;
  cp_->SetItemCount(10, 0, true);
  // From position 0, 3.2 items forward is cut to one page. Backward there is nothing before the
  // first item, so the result stays 0.
  EXPECT_FLOAT_EQ(cp_->CalcNextPagePos(3.2f), 100);
  EXPECT_FLOAT_EQ(cp_->CalcNextPagePos(-3.2f), 0);
  // Stands in for a fast flick. The release replaces these 320 units with the 100 that lead to the
  // next page.
  cp_->DragMomentum = 320;
  cp_->OnPress(true);
  cp_->OnPress(false);
  EXPECT_FLOAT_EQ(cp_->DragMomentum, 100);
  RunFrames(120);
  EXPECT_EQ(cp_->CurrentScrollPosition, 100.0f);
  EXPECT_FALSE(cp_->IsMoving());
}

// The list takes touches over the whole screen; 1 device pixel is 1 unit of
// the controls' frame.
class CircularPanelTouchTest : public CircularPanelTest {
 protected:
  void BuildTouchable(float holdDistance) {
    Build(L::Limit);
    cp_->DragHoldDistance = holdDistance;
    cp_->gameObject()->AddComponent<KitCollider>()->size = {400, 300, 0};
    cp_->OnEventDragSucceed = [this](UIDraggableCircularPanel*) { journal_.push_back("succeed"); };
    cp_->OnEventDragEnd = [this](UIDraggableCircularPanel*) { journal_.push_back("end"); };
    cp_->SetItemCount(10, 0, true);
    RunFrames(1);
    // Drops the events of the setup, so the tests see only what the touch causes.
    Take();
  }
  // Leaves the finger down. Press and move get a frame each, and Release should be given the same
  // dx so that lifting adds no movement.
  void Drag(float dx) {
    engine::Input::InjectTouchDown(0, {200, 150});
    RunFrames(1);
    engine::Input::InjectTouchMove(0, {200 + dx, 150});
    RunFrames(1);
  }
  void Release(float dx) {
    engine::Input::InjectTouchUp(0, {200 + dx, 150});
    RunFrames(1);
  }
};

TEST_F(CircularPanelTouchTest, ALeftwardFlickScrollsForwardAndComesToRestOnAWholeUnit) {
  BuildTouchable(1);
  Drag(-50);
  // The first pixel is the hold distance.
  EXPECT_NEAR(cp_->CurrentScrollPosition, 49, 1e-3f);
  Release(-50);
  // The glide starts in the release's frame.
  const std::vector<std::string> seen = Take();
  // Not an exact match of the whole journal, since the glide may already have added index and data
  // events behind these two.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "end");
  EXPECT_EQ(seen[1], "succeed");
  EXPECT_TRUE(cp_->IsMoving());
  RunFrames(240);
  EXPECT_FALSE(cp_->IsMoving());
  EXPECT_GT(cp_->CurrentScrollPosition, 49);
  EXPECT_EQ(cp_->CurrentScrollPosition, std::floor(cp_->CurrentScrollPosition));
}

TEST_F(CircularPanelTouchTest, ADragShorterThanTheHoldDistanceNeitherScrollsNorSucceeds) {
  BuildTouchable(100);
  Drag(-50);
  EXPECT_EQ(cp_->CurrentScrollPosition, 0.0f);
  Release(-50);
  EXPECT_EQ(Take(), (std::vector<std::string>{"end"}));
  // Extra frames show that the short drag left no momentum behind.
  RunFrames(5);
  EXPECT_EQ(cp_->CurrentScrollPosition, 0.0f);
}

}  // namespace
}  // namespace gn
