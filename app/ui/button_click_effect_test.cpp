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
    engine::GameObject* go = engine::GameObject::Create("button");
    go->SetActive(false);
    effect = go->AddComponent<ButtonClickEffect>();
    image = engine::GameObject::Create("flash", go->transform())->AddComponent<engine::Image>();
    image->SetTint({1, 1, 1, 0.7f});
    effect->effectImage = image;
    go->SetActive(true);
  }
  float Drawn() const { return image->tint().a; }
  std::unique_ptr<engine::ManualEngine> engine_;
  ButtonClickEffect* effect = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(ButtonClickEffectTest, FadesInOnATapAndIsRemovedAfterTheFadeOutTime) {
  EXPECT_EQ(Drawn(), 0) << "hidden when enabled";
  EXPECT_EQ(image->color(), engine::Color::white()) << "its own colour is left alone";

  effect->alphaValue = 0.8f;
  effect->fadeInTime = 0.2f;
  effect->fadeOutTime = 0;
  effect->OnClick();
  EXPECT_EQ(Drawn(), 0) << "time 0: removed at the first step";
  engine_->RunFrames(5);
  EXPECT_EQ(Drawn(), 0) << "the fade-in does not bring it back";

  effect->fadeOutTime = 0.55f;
  effect->OnClick();
  engine_->RunFrames(1);
  EXPECT_GT(Drawn(), 0);
  EXPECT_LT(Drawn(), 0.8f);
  engine_->RunFrames(2);
  EXPECT_FLOAT_EQ(Drawn(), 0.8f);
  int frames = 3;
  while (Drawn() != 0 && frames < 50) engine_->RunFrames(1), ++frames;
  EXPECT_GE(frames, 5);
  EXPECT_LE(frames, 7);
}

}  // namespace
}  // namespace gn
