/*
 * Checks the click effect twice: by calling OnClick directly with a fixed frame time, and by
 * sending a touch through the event system on a canvas. Both tests add a CoroutineTaskManager
 * first, since the effect hands its removal wait to it.
 */
#include "app/ui/button_click_effect.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_test_support.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

class ButtonClickEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(10);  // 0.1 s a frame
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
    engine::GameObject* go = engine::GameObject::Create("button");
    // The object stays inactive until effectImage is assigned, so that OnEnable finds the picture
    // to hide.
    go->SetActive(false);
    effect = go->AddComponent<ButtonClickEffect>();
    image = engine::GameObject::Create("flash", go->transform())->AddComponent<engine::Image>();
    // Starting from a visible 0.7 makes the hiding by OnEnable observable.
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
  // Five frames are 0.5 s, well past the 0.2 s fade-in, so a fade still running would show up
  // here.
  engine_->RunFrames(5);
  EXPECT_EQ(Drawn(), 0) << "the fade-in does not bring it back";

  effect->fadeOutTime = 0.55f;
  effect->OnClick();
  // One frame is 0.1 s of the 0.2 s fade, so the alpha is part of the way to 0.8; two more frames
  // pass its end.
  engine_->RunFrames(1);
  EXPECT_GT(Drawn(), 0);
  EXPECT_LT(Drawn(), 0.8f);
  engine_->RunFrames(2);
  EXPECT_FLOAT_EQ(Drawn(), 0.8f);
  // Counts the three frames already run. At 0.1 s a frame the wait of 0.55 s is passed by the
  // sixth step, and the range from 5 to 7 leaves one frame either way.
  int frames = 3;
  while (Drawn() != 0 && frames < 50) engine_->RunFrames(1), ++frames;
  EXPECT_GE(frames, 5);
  EXPECT_LE(frames, 7);
}

// On a canvas, a tap through the event system reaches the effect on the button's object.
class ButtonClickEffectTapTest : public engine::ui_test::UiTest {};

TEST_F(ButtonClickEffectTapTest, ATapOnTheButtonFlashes) {
  engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
  engine::GameObject* canvas = MakeCanvas();
  engine::GameObject* go = MakeRect(canvas, "button", {0, 0}, {100, 60});
  go->SetActive(false);
  go->AddComponent<engine::Image>();
  int clicks = 0;
  go->AddComponent<engine::Button>()->onClick().AddListener([&] { ++clicks; });
  auto* effect = go->AddComponent<ButtonClickEffect>();
  auto* flash = MakeRect(go, "flash", {0, 0}, {100, 60})->AddComponent<engine::Image>();
  // The flash covers the whole button, so it must not take the touch itself.
  flash->SetRaycastTarget(false);
  effect->effectImage = flash;
  effect->alphaValue = 0.6f;
  // One second keeps the flash lit through the frames up to the check, and fadeInTime stays 0, so
  // the full alpha is expected straight away.
  effect->fadeOutTime = 1;
  go->SetActive(true);
  Frame();
  engine::Input::InjectTouchDown(0, At({0, 0}));
  Frame();
  engine::Input::InjectTouchUp(0, At({0, 0}));
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(flash->tint().a, 0.6f);
}

}  // namespace
}  // namespace gn
