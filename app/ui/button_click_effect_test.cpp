#include "app/ui/button_click_effect.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

class ButtonClickEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(10);  // 0.1 s a frame
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
  }
  std::unique_ptr<engine::ManualEngine> engine_;
};

TEST_F(ButtonClickEffectTest, RemovesTheFlashAfterTheFadeOutTime) {
  ButtonClickEffect effect;
  effect.effectAlpha = 0.7f;
  effect.OnEnable();
  EXPECT_EQ(effect.effectAlpha, 0);

  effect.alphaValue = 0.8f;
  effect.fadeOutTime = 0;
  effect.effectAlpha = 0.5f;  // the flash under way
  effect.OnClick();
  EXPECT_EQ(effect.effectAlpha, 0) << "time 0: removed at the first step";

  effect.fadeOutTime = 0.35f;
  effect.effectAlpha = 0.5f;
  effect.OnClick();
  EXPECT_EQ(effect.fadeInTarget, 0.8f);
  int frames = 0;
  while (effect.effectAlpha != 0 && frames < 50) engine::Engine::RunFrame(), ++frames;
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 5);
}

}  // namespace
}  // namespace gn
