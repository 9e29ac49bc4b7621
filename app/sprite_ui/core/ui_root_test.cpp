/*
 * Checks how a root turns the screen height into its active height and scale, how broadcasts reach
 * a child, and that a panel's frame pass depends on its root marking it ready. The tests set the
 * screen size and run the frames themselves.
 */
#include "app/sprite_ui/core/ui_root.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"
#include "engine/core/test_support.h"

namespace gn {
namespace {

class UIRootTest : public kit_test::KitTest {};

TEST_F(UIRootTest, ActiveHeightScaleAndBroadcast) {
  UIRoot* root = MakeRoot();
  struct Case {
    int screenHeight;
    bool automatic;
    int expectedHeight;
    float expectedAdjustment;
  };
  // Set here so that the table below does not depend on the limits MakeRoot leaves.
  root->minimumHeight = 320;
  root->maximumHeight = 1080;
  const Case cases[] = {
      {300, true, 320, 320.0f / 300}, {720, true, 720, 1},         {1440, true, 1080, 0.75f},
      {720, false, 800, 800.0f / 720}, {200, false, 320, 320.0f / 200},
  };
  for (const Case& c : cases) {
    engine::Screen::SetSize(400, c.screenHeight);
    root->automatic = c.automatic;
    EXPECT_EQ(root->activeHeight(), c.expectedHeight) << c.screenHeight;
    EXPECT_FLOAT_EQ(root->pixelSizeAdjustment(), c.expectedAdjustment) << c.screenHeight;
  }
  engine::Screen::SetSize(400, 300);
  // Lowered so that the 300 pixel screen is not raised to 320; the scale is then 2 / 300.
  root->minimumHeight = 2;
  root->automatic = true;
  RunFrames(1);
  EXPECT_FLOAT_EQ(root->transform()->localScale().x, 2.0f / 300);

  std::vector<std::string> journal;
  engine::GameObject* child = engine::GameObject::Create("child", root->transform());
  child->AddComponent<kit_test::MessageRecorder>(&journal, "child");
  UIRoot::Broadcast("OnLanguageChanged");
  EXPECT_EQ(journal, (std::vector<std::string>{"child.OnLanguageChanged()"}));
  // Refusing a None parameter must log one error and leave the journal at its single entry.
  engine::test::LogCollector log;
  UIRoot::Broadcast("OnLanguageChanged", UIMessageArg::None());
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  UIRoot::Broadcast("OnScore", UIMessageArg::Bool(true));
  EXPECT_EQ(journal.back(), "child.OnScore(true)");
}

TEST_F(UIRootTest, APanelWithoutItsRootMarkingItReadyPassesOnce) {
  MakeRoot();
  UIPanel* panel = MakePanel();
  UIAtlas* atlas = MakeAtlas("cards", 16, 16, {{"note", engine::Rect(0, 0, 8, 8), {255, 0, 0, 255}}});
  UISprite* s = MakeSprite(panel->transform(), atlas, "note", {0, 0}, {8, 8});
  RunFrames(1);
  EXPECT_EQ(panel->updateState(), UIPanel::UPDATE_STATE::Finished);
  // Moving the panel rechecks every widget and rebuilds its geometry once.
  panel->transform()->SetLocalPosition({30, 0, 0});
  RunFrames(1);
  EXPECT_FALSE(s->isChanged());
  // Under the root's scale of 2 / 300, 30 local units are 0.2 world units, and the draw call has
  // to follow the panel there.
  EXPECT_NEAR(panel->FindDrawCallByMaterial(atlas->spriteMaterial())->transform()->position().x, 30.0f * 2 / 300,
              1e-6f);
  // Out from under the root, nothing marks the panel ready any more.
  engine::GameObject* loose = engine::GameObject::Create("Loose");
  panel->transform()->SetParent(loose->transform(), false);
  panel->ResetRoot();
  // With no root, FrameStep's ownership test fails for this panel, so two frames leave the sprite
  // changed until Refresh runs the pass directly.
  EXPECT_EQ(panel->root(), nullptr);
  s->SetColor(engine::Color(0, 1, 0, 1));
  RunFrames(2);
  EXPECT_TRUE(s->isChanged());
  panel->Refresh();
  EXPECT_FALSE(s->isChanged());
}

}  // namespace
}  // namespace gn
