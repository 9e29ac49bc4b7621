/*
 * Builds a 200 by 200 scroll view in a test canvas, drives a real list through frames, scroll
 * positions and touches, and checks which cells it shows, how many it makes and where it comes to
 * rest. The fixture's Build wires view, content, list, cell template and data source together and
 * does the first reload, so each test starts by calling it. The source stamps the data index it
 * was asked for on the cell it hands back, and the tests read that stamp to learn what is on show.
 */
#include "engine/ui/recycling_scroll_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/rect_transform.h"
#include "engine/core/test_support.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

class TestCell : public ComponentOf<TestCell, RecyclingCellView> {
 public:
  void RefreshCellView() override { ++refreshes; }
  int refreshes = 0;
  // Written by the source, not by the list, so it tells what the cell was really filled for, even
  // after reuse.
  int filledWith = -1;
};

class Source : public ComponentOf<Source>, public RecyclingListDataSource {
 public:
  int GetNumberOfCells(RecyclingScrollList&) override { return count; }
  float GetCellViewSize(RecyclingScrollList&, int) override { return size; }
  RecyclingCellView* GetCellView(RecyclingScrollList& list, int dataIndex, int) override {
    // The pool hands back copies of the template, which is a TestCell, so the cast holds.
    auto* cell = static_cast<TestCell*>(list.GetCellView(cellTemplate));
    cell->filledWith = dataIndex;
    ++asked;
    return cell;
  }
  int count = 100;
  float size = 50;
  TestCell* cellTemplate = nullptr;
  int asked = 0;
};

class RecyclingScrollListTest : public ui_test::UiTest {
 protected:
  void Build(bool vertical, float cellSize) {
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeRect(canvas, "List", {0, 0}, {200, 200});
    view->AddComponent<Image>();
    scroll_ = view->AddComponent<ScrollRect>();
    scroll_->SetHorizontal(!vertical);
    scroll_->SetVertical(vertical);
    GameObject* content = MakeRect(view, "Content", {0, 0}, {200, 200});
    scroll_->SetContent(dynamic_cast<RectTransform*>(content->transform()));
    list_ = view->AddComponent<RecyclingScrollList>();
    GameObject* templ = MakeRect(canvas, "Cell", {0, 0}, {10, 10});
    templ->AddComponent<Image>();
    source_ = GameObject::Create("Source")->AddComponent<Source>();
    source_->cellTemplate = templ->AddComponent<TestCell>();
    source_->size = cellSize;
    templ->SetActive(false);
    // Size and template have to be in place before the reload, which asks the source for its
    // cells.
    list_->SetDataSource(source_);
    list_->ReloadData();
    Frame();
  }
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (auto& c : list_->activeCells()) out.push_back(static_cast<TestCell*>(c.get())->filledWith);
    // Sorted, so the tests do not depend on the order in which the list keeps its active cells.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Counts switched-off cells too, so pooled ones are included; the one taken off is the template
  // itself.
  int Copies() const { return static_cast<int>(Object::FindObjectsOfType<TestCell>(true).size()) - 1; }
  ScrollRect* scroll_ = nullptr;
  RecyclingScrollList* list_ = nullptr;
  Source* source_ = nullptr;
};

TEST_F(RecyclingScrollListTest, ShowsOnlyTheCellsInViewAndReusesThem) {
  Build(true, 50);
  EXPECT_EQ(list_->NumberOfCells(), 100);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(list_->StartDataIndex(), 0);
  EXPECT_EQ(list_->EndDataIndex(), 3);
  EXPECT_FLOAT_EQ(list_->ScrollSize(), 4800);
  list_->SetScrollPosition(125);
  // The view spans 125 to 325: cell 2 (100 to 150) and cell 6 (300 to 350) are both cut by its
  // edges, so five are shown.
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6}));
  // Scrolling through the whole list makes no more cells than fit in view.
  for (float p = 0; p <= 4800; p += 37) list_->SetScrollPosition(p);
  EXPECT_LE(Copies(), 6);
  EXPECT_EQ(list_->EndDataIndex(), 99);
  // The cells shown sit at their places in the content.
  for (auto& c : list_->activeCells()) {
    auto* rt = dynamic_cast<RectTransform*>(c->transform());
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -50.0f * c->dataIndex);
    EXPECT_TRUE(c->gameObject()->activeSelf());
  }
  list_->RefreshActiveCellViews();
  for (auto& c : list_->activeCells()) EXPECT_EQ(static_cast<TestCell*>(c.get())->refreshes, 1);

  // Reload with fewer cells at the end.
  source_->count = 10;
  list_->ReloadData(1);
  // Ten cells are 500 long; less the view's 200 that leaves 300 to scroll, and the factor 1 goes
  // to the end of it.
  EXPECT_FLOAT_EQ(list_->ScrollPosition(), 300);
  EXPECT_EQ(Shown(), (std::vector<int>{6, 7, 8, 9}));
}

TEST_F(RecyclingScrollListTest, AThousandRowsScrolledThroughKeepOnlyTheVisibleCellsAlive) {
  Build(true, 50);
  source_->count = 1000;
  list_->ReloadData();
  Frame();
  const int made = Copies();
  ASSERT_LE(made, 5);
  // Down the whole list, a frame per step, as a flick would.
  for (float p = 0; p <= list_->ScrollSize(); p += 97) {
    list_->SetScrollPosition(p);
    Frame();
    // At 97 the view ends at 297: first is 1, and ceil(5.94) - 1 gives 5. The minus one keeps out
    // a cell that starts exactly at the view's end.
    const int first = static_cast<int>(p / 50), last = std::min(999, static_cast<int>(std::ceil((p + 200) / 50)) - 1);
    ASSERT_EQ(list_->StartDataIndex(), first) << p;
    ASSERT_EQ(list_->EndDataIndex(), last) << p;
    ASSERT_EQ(static_cast<int>(list_->activeCells().size()), last - first + 1) << p;
  }
  // The cells were recycled, never made anew beyond what one view holds.
  EXPECT_LE(Copies(), 6);
  list_->SetScrollPosition(list_->ScrollSize());
  EXPECT_EQ(list_->EndDataIndex(), 999);

  // Back up again, with a listener on the scrolling: no allocation on the way.
  float seen[4] = {};
  int calls = 0;
  // Added before the counter starts and writing into a fixed array, so neither its setup nor its
  // work counts as an allocation.
  list_->onScrolled().AddListener([&seen, &calls, this, p = 0.0f](float position) mutable {
    p = position;
    seen[calls++ % 4] = p + static_cast<float>(list_->StartDataIndex());
  });
  {
    test::AllocationCounter counter;
    for (float p = list_->ScrollSize(); p >= 0; p -= 97) {
      list_->SetScrollPosition(p);
      Frame();
    }
    EXPECT_EQ(counter.Count(), 0);
  }
  EXPECT_GT(calls, 100);
}

TEST_F(RecyclingScrollListTest, JumpsAtOnceOrWithATweenAndCallsBackOnce) {
  Build(true, 50);
  list_->SetSpacing(0);
  list_->JumpToDataIndex(10);
  EXPECT_FLOAT_EQ(list_->ScrollPosition(), 500);
  list_->JumpToDataIndex(10, 0.5f, 0.5f);
  // 500 + 25 (half the cell) - 100 (half the view).
  EXPECT_FLOAT_EQ(list_->ScrollPosition(), 425);
  list_->JumpToDataIndex(99, 0, 0);
  EXPECT_FLOAT_EQ(list_->ScrollPosition(), 4800);  // clamped to the end
  int done = 0;
  list_->JumpToDataIndex(20, 0, 0, false, TweenType::Linear, 0.5f, [&] { ++done; });
  EXPECT_TRUE(list_->IsTweening());
  Frame(15);
  // Half of the 0.5 seconds has passed: midway between 4800 and 1000.
  EXPECT_NEAR(list_->ScrollPosition(), 2900, 40);
  Frame(20);
  EXPECT_FALSE(list_->IsTweening());
  EXPECT_FLOAT_EQ(list_->ScrollPosition(), 1000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(list_->StartDataIndex(), 20);
}

TEST_F(RecyclingScrollListTest, APagerSnapsToThePageItWasFlickedTo) {
  Build(false, 200);  // pages as wide as the view
  list_->SetSnapping(true);
  std::vector<int> snapped;
  list_->onSnapped().AddListener([&](int i) { snapped.push_back(i); });
  int drags = 0;
  list_->onBeginDrag().AddListener([&] { ++drags; });
  scroll_->SetInertia(false);
  Input::InjectTouchDown(0, At({60, 0}));
  Frame();
  EXPECT_TRUE(list_->IsPressed());
  Input::InjectTouchMove(0, At({30, 0}));
  Frame();
  Input::InjectTouchMove(0, At({-70, 0}));  // 130 units to the left: past half a page
  Frame();
  Input::InjectTouchUp(0, At({-70, 0}));
  Frame(30);
  EXPECT_FALSE(list_->IsPressed());
  EXPECT_EQ(drags, 1);
  // Scrolled by 130, the middle of the view is at 230, inside page 1 (200 to 400); centring that
  // page puts the position at 200.
  EXPECT_EQ(snapped, (std::vector<int>{1}));
  EXPECT_FLOAT_EQ(list_->ScrollPosition(), 200);
}

TEST_F(RecyclingScrollListTest, AGoneDataSourceLeavesAnEmptyList) {
  Build(true, 50);
  Object::Destroy(source_->gameObject());
  Frame();
  list_->ReloadData();
  EXPECT_EQ(list_->NumberOfCells(), 0);
  EXPECT_TRUE(list_->activeCells().empty());
  EXPECT_EQ(list_->StartDataIndex(), -1);
  // An empty list has to get through an update as well.
  Frame();
}

}  // namespace
}  // namespace engine
