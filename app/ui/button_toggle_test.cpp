#include "app/ui/button_toggle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "foundation/coroutine_task_manager.h"

namespace gn::Ext::Quarn3D::UI {
namespace {

class ButtonToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(10);  // 0.1 s a frame
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
    toggle_.onItem = {.backgroundColor = {0, 1, 0, 1}, .targetX = 50, .textString = "ON", .shownText = ""};
    toggle_.offItem = {.backgroundColor = {1, 0, 0, 1}, .targetX = -50, .textString = "OFF", .shownText = ""};
    toggle_.onValueChanged = [this](bool on) { log_.push_back(std::string("told ") + (on ? "on" : "off")); };
    toggle_.Setup(false, "", "");
  }
  std::unique_ptr<engine::ManualEngine> engine_;
  ButtonToggle toggle_;
  std::vector<std::string> log_;
};

TEST_F(ButtonToggleTest, ZeroTimeJumpsAndTellsOnce) {
  EXPECT_EQ(toggle_.followerX, -50);
  EXPECT_FALSE(toggle_.onItem.buttonActive);
  toggle_.totalTime = 0;
  toggle_.switchTime = 0.1f;
  toggle_.OnClick(true);
  EXPECT_EQ(toggle_.followerX, 50);
  EXPECT_EQ(log_, std::vector<std::string>{"told on"});
  EXPECT_TRUE(toggle_.IsOn());
  EXPECT_FALSE(toggle_.IsMoving());
  EXPECT_TRUE(toggle_.onItem.buttonActive);
  EXPECT_FALSE(toggle_.offItem.buttonActive);
  EXPECT_EQ(toggle_.background, (ButtonToggle::Color{0, 1, 0, 1}));
  EXPECT_EQ(toggle_.onItem.shownText, "ON");
  EXPECT_EQ(toggle_.offItem.targetX, -50) << "the item left behind is put back";
  EXPECT_TRUE(toggle_.offItem.interactable);
}

TEST_F(ButtonToggleTest, SlidesAndSwapsLabelsAtTheSwitchMoment) {
  struct Row {
    bool immediately;
    float switchTime;
  };
  for (const Row row : {Row{false, 0.2f}, Row{true, 0.2f}, Row{false, 5}}) {
    log_.clear();
    toggle_.SetSwitch(false);
    toggle_.followerX = -50;
    toggle_.totalTime = 0.5f;
    toggle_.switchTime = row.switchTime;
    toggle_.isCallOnChangeEventImmediately = row.immediately;
    toggle_.OnClick(true);
    EXPECT_TRUE(toggle_.IsMoving());
    EXPECT_EQ(log_.size(), row.immediately ? 1u : 0u);
    EXPECT_FALSE(toggle_.offItem.interactable);
    for (int i = 0; i < 20 && toggle_.IsMoving(); ++i) {
      engine::Engine::RunFrame();
      if (toggle_.IsMoving() && row.switchTime < 0.5f) {
        EXPECT_GE(toggle_.followerX, -50);
        EXPECT_LE(toggle_.followerX, 50);
      }
    }
    EXPECT_FALSE(toggle_.IsMoving());
    EXPECT_EQ(log_, std::vector<std::string>{"told on"}) << "told exactly once";
    EXPECT_EQ(toggle_.followerX, 50);
    EXPECT_TRUE(toggle_.IsOn());
    EXPECT_EQ(toggle_.onItem.shownText, "ON");
    EXPECT_EQ(toggle_.offItem.shownText, "OFF");
  }
  EXPECT_FLOAT_EQ(ButtonToggle::easeOutQuad(0, 100, 0.5f), 75);
}

TEST_F(ButtonToggleTest, SetupKeepsTextsOnEmptyAndNeverTells) {
  toggle_.Setup(true, "", "Nope");
  EXPECT_EQ(toggle_.onItem.textString, "ON");
  EXPECT_EQ(toggle_.offItem.textString, "Nope");
  EXPECT_EQ(toggle_.followerX, 50);
  toggle_.SetSwitch(false);
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
