#include "app/sprite_ui/core/kit_script_target.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/sprite_ui/core/kit_collider.h"
#include "app/sprite_ui/core/kit_test_support.h"
#include "engine/core/test_support.h"
#include "engine/host/input_script.h"

namespace gn {
namespace {

using engine::Vector2;
using kit_test::KitTest;
using kit_test::MessageRecorder;

// 400 × 300 screen: kit local (x, y) is at device pixel (200 + x, 150 + y).
class KitScriptTargetTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel("Popup");
    atlas_ = MakeAtlas("ui", 8, 8, {{"white", {0, 0, 8, 8}, {255, 255, 255, 255}}});
    KitScriptTarget::Install();
  }
  void TearDown() override {
    engine::InputScript::SetObjectFinder({});
    KitTest::TearDown();
  }
  engine::GameObject* Button(const char* name, Vector2 pos, Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, panel_->transform());
    go->transform()->SetLocalPosition({pos.x, pos.y, 0});
    go->AddComponent<KitCollider>()->size = {size.x, size.y, 0};
    go->AddComponent<MessageRecorder>(&journal_, name);
    return go;
  }
  // Runs the script to its end, a frame a command step.
  bool Play(const std::string& text) {
    engine::InputScript script;
    std::string error;
    if (!script.Parse(text, &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    for (int i = 0; i < 100 && script.BeforeFrame(); ++i) RunFrames(1);
    RunFrames(1);
    return script.Done() && !script.Failed();
  }

  UIPanel* panel_ = nullptr;
  UIAtlas* atlas_ = nullptr;
  std::vector<std::string> journal_;
};

TEST_F(KitScriptTargetTest, AWidgetIsFoundByNameOrPathWhereTheTouchCameraShowsIt) {
  Button("BtnResume", {40, -20}, {60, 30});
  MakeSprite(panel_->transform(), atlas_, "white", {-100, 50}, {20, 20}, "Guide4");
  RunFrames(1);
  const auto button = KitScriptTarget::Find("BtnResume");
  ASSERT_TRUE(button);
  EXPECT_NEAR(button->x, 240, 0.5f);
  EXPECT_NEAR(button->y, 130, 0.5f);
  EXPECT_TRUE(KitScriptTarget::Find("Popup/BtnResume"));
  EXPECT_FALSE(KitScriptTarget::Find("Other/BtnResume"));
  // A sprite without a collider is found at the centre of its quad.
  const auto guide = KitScriptTarget::Find("Guide4");
  ASSERT_TRUE(guide);
  EXPECT_NEAR(guide->x, 100, 0.5f);
  EXPECT_NEAR(guide->y, 200, 0.5f);
  // Hidden, or off the screen: not found.
  panel_->gameObject()->SetActive(false);
  EXPECT_FALSE(KitScriptTarget::Find("BtnResume"));
  panel_->gameObject()->SetActive(true);
  Button("Far", {500, 0}, {10, 10});
  EXPECT_FALSE(KitScriptTarget::Find("Far"));
}

// A script's tap on a kit button goes through the kit's touch camera as a
// finger's: the button is pressed and clicked; wait and tapif find it too.
TEST_F(KitScriptTargetTest, AScriptTapsAKitButtonThroughTheTouchCamera) {
  Button("BtnResume", {40, -20}, {60, 30});
  Button("BtnLobby", {-60, -20}, {60, 30});
  RunFrames(1);
  ASSERT_TRUE(Play("wait Popup/BtnResume 10\ntap Popup/BtnResume\nframes 2\n"));
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "BtnResume.OnClick()"), journal_.end());
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "BtnLobby.OnClick()"), 0);
  journal_.clear();
  ASSERT_TRUE(Play("tapif BtnLobby 60\nframes 2\n"));
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "BtnLobby.OnClick()"), journal_.end());
  EXPECT_FALSE(Play("wait BtnNowhere 3\n"));
}

}  // namespace
}  // namespace gn
