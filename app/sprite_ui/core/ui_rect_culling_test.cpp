#include "app/sprite_ui/core/ui_rect_culling.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"

namespace gn {
namespace {

using engine::Rect;
using kit_test::KitTest;

class UIRectCullingTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
    panel_->SetClipping(UIDrawCall::Clipping::HardClip);
    panel_->SetClipRange({0, 0, 400, 300});
    atlas_ = MakeAtlas("cards", 32, 32, {{"note", Rect(0, 0, 16, 16), {255, 0, 0, 255}}});
  }
  // A group root with one sprite whose left edge is at x.
  engine::GameObject* MakeGroup(float x) {
    engine::GameObject* go = engine::GameObject::Create("Group", panel_->transform());
    UISprite* s = MakeSprite(go->transform(), atlas_, "note", {x, 0}, {20, 20});
    s->SetPivot(UIWidget::Pivot::Left);
    return go;
  }
  UIPanel* panel_ = nullptr;
  UIAtlas* atlas_ = nullptr;
};

TEST_F(UIRectCullingTest, PaddingKeepsAGroupJustPastTheEdgeActiveAndScrollingSwitchesGroups) {
  engine::GameObject* near = MakeGroup(240);  // 40 units right of the visible edge at 200
  engine::GameObject* inside = MakeGroup(0);
  panel_->AddCullingObject(near, false);
  panel_->AddCullingObject(inside, false);
  UIRectCulling* culling = panel_->rectCulling();
  ASSERT_NE(culling, nullptr);
  EXPECT_EQ(culling->List[0].rect, Rect(240, -10, 20, 20));

  RunFrames(1);
  EXPECT_FALSE(near->activeSelf());  // no padding: outside
  EXPECT_TRUE(inside->activeSelf());
  culling->Padding = {100, 0};
  RunFrames(1);
  EXPECT_TRUE(near->activeSelf());

  // Scrolling the clip area away and back switches the groups without
  // recomputing their rectangles.
  panel_->SetClipRange({600, 0, 400, 300});
  RunFrames(1);
  EXPECT_FALSE(near->activeSelf());
  EXPECT_FALSE(inside->activeSelf());
  panel_->SetClipRange({0, 0, 400, 300});
  RunFrames(1);
  EXPECT_TRUE(near->activeSelf());
  EXPECT_TRUE(inside->activeSelf());

  // A group moved by its content keeps its old rectangle unless the layout is dynamic.
  near->transform()->SetLocalPosition({-1000, 0, 0});
  RunFrames(1);
  EXPECT_TRUE(near->activeSelf());
  culling->IsDynamicLayout = true;
  RunFrames(1);
  EXPECT_FALSE(near->activeSelf());
}

TEST_F(UIRectCullingTest, AGroupWithoutWidgetsIsAPointAtThePanelsOrigin) {
  engine::GameObject* empty = engine::GameObject::Create("Empty", panel_->transform());
  UIRectCulling* culling = panel_->ResetRectCulling();
  culling->Add(empty, true);
  EXPECT_EQ(culling->List[0].rect, Rect());
  RunFrames(1);
  EXPECT_TRUE(empty->activeSelf());  // strictly inside
  panel_->SetClipRange({200, 0, 400, 300});  // the origin on the area's left edge
  RunFrames(1);
  EXPECT_FALSE(empty->activeSelf());
  panel_->CloseRectCulling();
  RunFrames(1);
  EXPECT_EQ(panel_->GetComponent<UIRectCulling>(), nullptr);
}

}  // namespace
}  // namespace gn
