/*
 * Checks the layout code on small object trees, comparing child boxes with positions worked out by
 * hand. Some tests call ForceRebuildLayoutImmediate and others draw a frame, so both ways into the
 * layout are exercised. The later tests compare the two ways on the same nested tree, and count
 * arrangements to show that an unchanged canvas is left alone. Boxes are measured from the
 * parent's upper-left corner with y growing downwards, the same terms in which the groups place
 * children.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

class LayoutTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = MakeCanvas();
  }
  // The size is the rect's starting size; tests often make it small or wrong so that a correct
  // result can only come from the layout.
  RectTransform* Rect_(GameObject* parent, const char* name, Vector2 size) {
    return dynamic_cast<RectTransform*>(MakeRect(parent, name, {0, 0}, size)->transform());
  }
  // The child's rect in its parent's space, as (xMin, yMax) from the parent's upper-left, and size.
  static Rect Box(RectTransform* child) {
    // Corner 0 supplies the left edge and corner 1 the top edge. Only the local position is added
    // to them, so the result holds for children that are neither rotated nor scaled.
    auto* parent = dynamic_cast<RectTransform*>(child->parent());
    const Rect pr = parent->rect();
    Vector3 c[4];
    child->GetLocalCorners(c);
    const Vector3 lp = child->localPosition();
    return Rect(c[0].x + lp.x - pr.xMin(), pr.yMax() - (c[1].y + lp.y), child->rect().width, child->rect().height);
  }
  GameObject* canvas_ = nullptr;
};

// Covers which children count, the width given across the axis and the fitted height in one tree.
// The list starts 10 high, so the expected 125 can only come from the fitter.
TEST_F(LayoutTest, VerticalGroupStacksChildrenAndAFitterSizesItsRect) {
  RectTransform* list = Rect_(canvas_, "List", {200, 10});
  auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->padding = {5, 5, 5, 0};
  group->spacing = 10;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = FitMode::PreferredSize;
  RectTransform* a = Rect_(list->gameObject(), "A", {50, 30});
  // The odd height of 99 would show up in the sum if an inactive child were counted.
  RectTransform* hidden = Rect_(list->gameObject(), "Hidden", {50, 99});
  hidden->gameObject()->SetActive(false);
  RectTransform* b = Rect_(list->gameObject(), "B", {50, 50});
  RectTransform* loose = Rect_(list->gameObject(), "Loose", {50, 70});
  loose->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
  RectTransform* c = Rect_(list->gameObject(), "C", {50, 20});
  ForceRebuildLayoutImmediate(list);
  EXPECT_FLOAT_EQ(list->rect().height, 5 + 30 + 10 + 50 + 10 + 20);
  // Width 190 is the list's 200 less 5 on either side, replacing the child's own 50. The tops
  // follow from the heights: B at 5 + 30 + 10 = 45 and C at 45 + 50 + 10 = 105.
  EXPECT_EQ(Box(a), Rect(5, 5, 190, 30));
  EXPECT_EQ(Box(b), Rect(5, 45, 190, 50));
  EXPECT_EQ(Box(c), Rect(5, 105, 190, 20));
  EXPECT_EQ(loose->rect().size(), Vector2(50, 70));  // left alone
}

TEST_F(LayoutTest, HorizontalGroupAlignsTheRowAndUsesPreferredSizesWhenControlling) {
  RectTransform* row = Rect_(canvas_, "Row", {300, 100});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 20;
  group->childAlignment = TextAnchor::MiddleCenter;
  group->childControlWidth = true;
  group->childControlHeight = true;
  // Both children start at 1 x 1, so the sizes checked below must be preferred ones: A's from its
  // layout element, the image's from its sprite.
  RectTransform* a = Rect_(row->gameObject(), "A", {1, 1});
  a->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 60;
  a->gameObject()->GetComponent<LayoutElement>()->preferredHeight = 40;
  RectTransform* img = Rect_(row->gameObject(), "Img", {1, 1});
  auto tex = std::make_shared<Texture>(80, 20);
  img->gameObject()->AddComponent<Image>()->SetSprite(Sprite::Create(tex, engine::Rect(0, 0, 80, 20)));
  EXPECT_EQ(LayoutPreferredSize(row), Vector2(60 + 20 + 80, 40));
  Frame();  // canvases lay out before drawing
  // The content is 160 wide in a row of 300, so it starts at 70, and A's 40 is centred in 100 at
  // 30. The image follows at 70 + 60 + 20 = 150, centred by itself at (100 - 20) / 2 = 40.
  EXPECT_EQ(Box(a), Rect(70, 30, 60, 40));
  EXPECT_EQ(Box(img), Rect(150, 40, 80, 20));
}

// Seven cells in three columns leave the last row with a single cell, so this also covers a row
// that is not full.
TEST_F(LayoutTest, GridPlacesCellsRowByRow) {
  RectTransform* grid = Rect_(canvas_, "Grid", {400, 400});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->gridSpacing = {10, 5};
  g->constraint = GridConstraint::FixedColumnCount;
  g->constraintCount = 3;
  g->padding = {4, 0, 6, 0};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(Rect_(grid->gameObject(), "Cell", {1, 1}));
  ForceRebuildLayoutImmediate(grid);
  EXPECT_EQ(Box(cells[0]), Rect(4, 6, 100, 50));
  // Cell 2 ends the first row at 4 + 2 * 110 = 224, and cell 6 opens the third at 6 + 2 * 55 =
  // 116.
  EXPECT_EQ(Box(cells[2]), Rect(224, 6, 100, 50));
  EXPECT_EQ(Box(cells[4]), Rect(114, 61, 100, 50));
  EXPECT_EQ(Box(cells[6]), Rect(4, 116, 100, 50));
  // Three columns take 3 * 100 + 2 * 10 = 320 and three rows 3 * 50 + 2 * 5 = 160, with the
  // paddings added.
  EXPECT_EQ(LayoutPreferredSize(grid), Vector2(4 + 320, 6 + 160));
  g->constraint = GridConstraint::Flexible;  // as many columns as fit in 396: 3
  EXPECT_EQ(LayoutPreferredSize(grid), Vector2(4 + 320, 6 + 160));
}

TEST_F(LayoutTest, AFitterOnATextTakesItsPreferredSize) {
  RectTransform* label = Rect_(canvas_, "Label", {10, 10});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  text->SetText("Fit me\nplease");
  auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = FitMode::PreferredSize;
  fitter->verticalFit = FitMode::PreferredSize;
  Frame();
  EXPECT_NEAR(label->rect().width, text->preferredWidth(), 1e-3f);
  EXPECT_NEAR(label->rect().height, text->preferredHeight(), 1e-3f);
  // The two comparisons above would also hold if the text measured nothing, so this asks for a
  // real width, well beyond the starting 10.
  EXPECT_GT(label->rect().width, 40);
}

// Nested groups and fitters in two subtrees of different depths, laid out by
// the canvas's frame, come out as the whole tree's walk lays them out.
TEST_F(LayoutTest, ACanvasFrameLaysOutNestedGroupsAsTheWalkOfTheWholeTreeDoes) {
  // Builds the same tree under either root, so that any difference found later comes from the way
  // it was laid out.
  auto build = [&](GameObject* root) {
    RectTransform* list = Rect_(root, "List", {300, 10});
    auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 6;
    column->childControlWidth = true;
    column->childForceExpandWidth = true;
    // The rows fit to 12, 20 and 28, which with two gaps of 6 makes the list 72 high. Fitted
    // before its rows, it would get only 3 * 10 + 12 = 42.
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int r = 0; r < 3; ++r) {
      RectTransform* row = Rect_(list->gameObject(), "Row", {10, 10});
      auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
      h->spacing = 4;
      h->childControlHeight = true;
      // Right alignment makes the second pass matter. The first row is arranged while still 10
      // wide, which puts its 20-wide cell at -10; the column then widens the row to 300, and the
      // second pass moves the cell to 280.
      h->childAlignment = TextAnchor::MiddleRight;
      row->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
      for (int c = 0; c <= r; ++c) {
        RectTransform* cell = Rect_(row->gameObject(), "Cell", {20.0f + 10 * c, 5});
        cell->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 12.0f + 8 * r;
      }
    }
    RectTransform* side = Rect_(root, "Side", {200, 200});
    auto* grid = side->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {40, 30};
    for (int i = 0; i < 5; ++i) Rect_(side->gameObject(), "Tile", {1, 1});
  };
  build(canvas_);
  // This tree has no canvas, so the frame's layout does not take it in.
  GameObject* bare = GameObject::Create("Bare");
  auto* bareRect = bare->AddComponent<RectTransform>();
  bareRect->SetSizeDelta(dynamic_cast<RectTransform*>(canvas_->transform())->rect().size());
  build(bare);
  Frame();  // one frame: a wrong order would need more to settle
  ForceRebuildLayoutImmediate(bareRect);
  // A std::function, because the lambda has to call itself by name.
  std::function<void(Transform*, Transform*)> same = [&](Transform* a, Transform* b) {
    // On a mismatch this returns from the lambda only: the children of this pair are skipped,
    // which keeps GetChild within range, and the rest of the comparison goes on.
    ASSERT_EQ(a->childCount(), b->childCount());
    auto* ra = dynamic_cast<RectTransform*>(a);
    auto* rb = dynamic_cast<RectTransform*>(b);
    EXPECT_EQ(ra->rect(), rb->rect()) << a->gameObject()->name();
    EXPECT_EQ(ra->localPosition(), rb->localPosition()) << a->gameObject()->name();
    for (int i = 0; i < a->childCount(); ++i) same(a->GetChild(i), b->GetChild(i));
  };
  // Starts below the two roots, whose own rects and positions are not compared.
  for (int i = 0; i < bare->transform()->childCount(); ++i)
    same(canvas_->transform()->GetChild(i), bare->transform()->GetChild(i));
  // The canvas's frame left the bare tree alone until it was laid out by hand.
  EXPECT_GT(dynamic_cast<RectTransform*>(canvas_->transform()->GetChild(0))->rect().height, 60);
}

// A column that counts its layouts.
class CountingColumn : public ComponentOf<CountingColumn, VerticalLayoutGroup> {
 public:
  // One layout can call this more than once, since nodes are visited in two passes. The test
  // therefore checks whether the count grew and not by how much.
  void Arrange() override {
    ++arranged;
    VerticalLayoutGroup::Arrange();
  }
  int arranged = 0;
};

// A canvas nothing changed in is not laid out again; any change to what the
// layout reads (a setter, a group's plain field, an object switched off, a
// new child) lays it out at the next frame, and a touch finds what moved.
TEST_F(LayoutTest, AnUnchangedCanvasIsNotLaidOutAgainAndEveryKindOfChangeLaysItOut) {
  RectTransform* list = Rect_(canvas_, "List", {200, 300});
  auto* column = list->gameObject()->AddComponent<CountingColumn>();
  RectTransform* a = Rect_(list->gameObject(), "A", {50, 30});
  RectTransform* b = Rect_(list->gameObject(), "B", {50, 50});
  b->gameObject()->AddComponent<Image>();
  // Lets the new tree settle before the count is taken as a baseline.
  Frame(3);
  int arranged = column->arranged;
  Frame(5);
  EXPECT_EQ(column->arranged, arranged);
  EXPECT_EQ(Box(b).y, 30);

  struct Case {
    const char* change;
    std::function<void()> apply;
    float bTop;
  };
  // The cases build on each other, so their order matters. B's top is the height of what stands
  // before it plus the spacing of 10 set by the first case: 30 + 10, then 60 + 10, and 0 once A is
  // left out. A is still off when C arrives, hence 20 + 10. The screen case expects the same 30,
  // so there only the count proves a new layout.
  const Case cases[] = {
      {"a group's plain field", [&] { column->spacing = 10; }, 40},
      {"a child's size", [&] { a->SetSizeDelta({50, 60}); }, 70},
      {"a layout element added", [&] { a->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true; }, 0},
      {"a layout element's plain field", [&] { a->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = false; },
       70},
      {"a child switched off", [&] { a->gameObject()->SetActive(false); }, 0},
      {"a child made before it", [&] { Rect_(list->gameObject(), "C", {50, 20})->SetAsFirstSibling(); }, 30},
      {"the screen's size", [&] { Screen::SetSize(kWidth / 2, kHeight); }, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    Frame();
    EXPECT_GT(column->arranged, arranged);
    EXPECT_EQ(Box(b).y, c.bTop);
    // Gives the change time to settle; the count taken next is the baseline for the quiet frames
    // and for the following case.
    Frame(2);
    arranged = column->arranged;
    Frame(3);
    EXPECT_EQ(column->arranged, arranged) << "laid out again with nothing changed";
  }
  // Touches go by the walk of the last changed frame.
  Rect onScreen;
  ASSERT_TRUE(ScreenRectOf(b, onScreen));
  const Vector2 centre = onScreen.center();
  EXPECT_EQ(GraphicRaycaster::RaycastTop(centre), b->gameObject()->GetComponent<Image>());
  // Moves B's top from 30 to 230. B is 50 high, so it no longer covers its old centre, and no
  // other active child has a graphic there.
  column->padding.top = 200;
  Frame();
  EXPECT_EQ(GraphicRaycaster::RaycastTop(centre), nullptr);
}

}  // namespace
}  // namespace engine
