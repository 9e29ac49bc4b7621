/*
 * Places square items around a 100 by 100 area and checks which of them culling leaves active,
 * then checks how the scroll area ends a flick and clamps its content. Frames run only when a test
 * asks for them; some tests call UpdateVisibles directly and need none. The expected values sit on
 * the edges of the rules, so a change from a strict to a loose comparison shows up.
 */
#include "app/ui/kit/rect_culling.h"

#include <gtest/gtest.h>

#include "app/ui/kit/scroll_rect_ext.h"
#include "engine/device/screen.h"
#include "engine/engine.h"

namespace gn::Ext::Quarn3D {
namespace {

class RectCullingTest : public ::testing::Test {
 protected:
  // The objects have no parent, so the local x is also the world x that culling reads.
  engine::RectTransform* Rect(const char* name, engine::Vector2 size, float x) {
    auto* t = engine::GameObject::Create(name)->AddComponent<engine::RectTransform>();
    t->SetSizeDelta(size);
    t->SetLocalPosition({x, 0, 0});
    return t;
  }
  engine::ManualEngine engine;
};

TEST_F(RectCullingTest, ItemsOutsideOrTouchingTheAreaAreSwitchedOff) {
  auto* culler = engine::GameObject::Create("culler")->AddComponent<RectCulling>();
  culler->SetCullRectTrans(Rect("area", {100, 100}, 0));
  struct Row {
    float x;
    bool visible;
  };
  // The area spans -50 to 50 and items are 20 wide. At 59 an item covers 49 to 69 and overlaps by
  // 1; at 60 it starts at 50, only touches the edge and is switched off.
  const Row rows[] = {{0, true}, {59, true}, {60, false}, {-60, false}, {200, false}};
  std::vector<engine::RectTransform*> items;
  for (const Row& row : rows) {
    items.push_back(Rect("item", {20, 20}, row.x));
    culler->Add(items.back());
  }
  // It lies in the middle of the area but is inactive when added, so its entry starts disabled and
  // culling must not wake it.
  engine::RectTransform* asleep = Rect("asleep", {20, 20}, 0);
  asleep->gameObject()->SetActive(false);
  culler->Add(asleep);
  culler->UpdateTransforms();
  engine.RunFrames(1);
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(items[i]->gameObject()->activeSelf(), rows[i].visible) << rows[i].x;
  EXPECT_FALSE(asleep->gameObject()->activeSelf());  // not managed
  // Switching an item off leaves its entry in the list, so indices stay as they were added.
  EXPECT_EQ(culler->IndexOf(items[2]), 2);
  EXPECT_EQ(culler->GetAt(99), nullptr);

  // Scriptable: rectangles follow, nothing is switched.
  culler->SetIsScriptable(true);
  // At 300 the item is far outside and would be switched off in the normal mode. Its rectangle
  // must still move: 300 less half the width of 20 is 290.
  items[0]->SetLocalPosition({300, 0, 0});
  engine.RunFrames(1);
  EXPECT_TRUE(items[0]->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(culler->GetAt(0)->Rect().x, 290);
}

// The empty cull rectangle is the point at the origin. The first item covers -10 to 10 and
// contains it, the second covers 30 to 50 and does not.
TEST_F(RectCullingTest, WithoutAnAreaOnlyItemsAroundTheOriginStay) {
  auto* culler = engine::GameObject::Create("culler")->AddComponent<RectCulling>();
  engine::RectTransform* centred = Rect("centred", {20, 20}, 0);
  engine::RectTransform* aside = Rect("aside", {20, 20}, 40);
  culler->Add(centred);
  culler->Add(aside);
  culler->UpdateVisibles();
  EXPECT_TRUE(centred->gameObject()->activeSelf());
  EXPECT_FALSE(aside->gameObject()->activeSelf());
}

TEST_F(RectCullingTest, ExpandGrowsSidewaysOnWideScreensAndDownwardsOnNarrowOnes) {
  // The screen size is shared by all tests, so it is kept here and put back at the end. The checks
  // in the loop are non-fatal, so the restoring line is reached even when a row fails.
  const int32_t w = engine::Screen::Width(), h = engine::Screen::Height();
  struct Row {
    int32_t screenW, screenH;
    engine::Vector3 item;
    bool visible;
  };
  // On the wide screen the item at x 90 covers 80 to 100, so the area must reach past 80. On the
  // narrow one the item at y -100 covers -110 to -90, so it must reach below -90, while the sides
  // stay put.
  const Row rows[] = {
      {200, 100, {90, 0, 0}, true},   {200, 100, {0, 70, 0}, false},
      {100, 200, {0, -100, 0}, true}, {100, 200, {0, 60, 0}, false},  // top edge stays at 50
      {100, 200, {70, 0, 0}, false},
  };
  for (const Row& row : rows) {
    engine::Screen::SetSize(row.screenW, row.screenH);
    auto* culler = engine::GameObject::Create("culler")->AddComponent<RectCulling>();
    culler->SetType(RectCulling::TYPE::Expand);
    culler->SetCullRectTrans(Rect("area", {100, 100}, 0));
    engine::RectTransform* item = Rect("item", {20, 20}, 0);
    item->SetLocalPosition(row.item);
    culler->Add(item);
    culler->UpdateVisibles();
    EXPECT_EQ(item->gameObject()->activeSelf(), row.visible) << row.screenW << " " << row.item.x << "," << row.item.y;
  }
  engine::Screen::SetSize(w, h);
}

TEST(ScrollRectExtTest, AFlickEndsWhenItsVelocityRoundsToAtMostOne) {
  struct Row {
    float velocity;
    bool stopped;
  };
  for (const Row& row : {Row{2, false}, Row{1.4f, true}, Row{1.5f, false}, Row{2.5f, false}, Row{0.5f, true},
                         Row{-1.4f, true}, Row{-1.5f, false}})
    EXPECT_EQ(ScrollRectExt::IsStopped(row.velocity), row.stopped) << row.velocity;
}

// Drives the content moves directly, as the scroll area does each frame.
class ProbedScroll : public engine::ComponentOf<ProbedScroll, ScrollRectExt> {
 public:
  void Move(engine::Vector2 position) { SetContentAnchoredPosition(position); }
};

TEST(ScrollRectExtTest, ReportsTheEndOfAFlickOnceAndClampsMaxThenMin) {
  engine::ManualEngine engine;
  engine::GameObject* go = engine::GameObject::Create("scroll");
  auto* content = engine::GameObject::Create("content", go->transform())->AddComponent<engine::RectTransform>();
  auto* scroll = go->AddComponent<ProbedScroll>();
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  scroll->SetVertical(true);
  std::vector<float> reports;
  scroll->OnEndVelocityHandler = [&](float a) { reports.push_back(a); };

  engine::PointerEventData data;
  scroll->OnEndDrag(data);
  scroll->SetVelocity({0, 2});
  scroll->Move({0, 10});
  EXPECT_TRUE(reports.empty());
  scroll->SetVelocity({0, 1.4f});
  scroll->Move({0, 11});
  // Still slow, but the end has been reported already; a second report would make the count 2.
  scroll->Move({0, 12});
  EXPECT_EQ(reports.size(), 1u);

  scroll->useMaxClamped = true;
  scroll->maxClampedPosition = {0, 50};
  scroll->useMinClamped = true;
  scroll->minClampedPosition = {0, 80};  // larger than the maximum: the minimum wins
  // The maximum brings 100 down to 50, then the minimum lifts it to 80. In the opposite order the
  // result would be 50.
  scroll->Move({0, 100});
  EXPECT_EQ(content->anchoredPosition().y, 80);
  scroll->minClampedPosition = {0, -10};
  scroll->Move({0, 100});
  EXPECT_EQ(content->anchoredPosition().y, 50);
}

}  // namespace
}  // namespace gn::Ext::Quarn3D
