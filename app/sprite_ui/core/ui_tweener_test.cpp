/*
 * Checks the tween base and the colour tween through the kit's panel fixture. The easing case
 * calls the static curve function directly, while the others start a tween with TweenColor::Begin,
 * step frames with RunFrames and compare the factor, the colour and the enabled state. Frame
 * counts are worked out at 60 frames a second, so 15 frames stand for a quarter of a second.
 * Tolerances leave room for a frame more or less where a tween is read midway.
 */
#include "app/sprite_ui/core/ui_tweener.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/core/tween_color.h"
#include "engine/render/light.h"
#include "engine/time/time.h"

namespace gn {
namespace {

using M = UITweener::Method;

TEST(UITweenerEase, EachMethodGivesItsCurve) {
  struct Case {
    M method;
    bool steeper;
    float f;
    float expected;
  };
  // The expected values show how the curves relate. Steeper EaseIn is the plain value squared
  // (0.29289 squared is 0.08579), and steeper EaseOut mirrors that: 1 - 0.29289 squared is
  // 0.91421. BounceOut at 0.8 is 1 minus the BounceIn value at 0.2, and BounceIn at 1 comes to
  // 0.015625 + 0.984375 = 1.
  const Case cases[] = {
      {M::Linear, false, 0.25f, 0.25f},
      {M::Linear, false, 1.5f, 1.0f},  // clamped
      {M::EaseIn, false, 0.5f, 0.29289322f},
      {M::EaseIn, true, 0.5f, 0.08578644f},
      {M::EaseOut, false, 0.5f, 0.70710678f},
      {M::EaseOut, true, 0.5f, 0.91421356f},
      {M::EaseInOut, false, 0.25f, 0.25f - 1.0f / (2 * 3.14159265f)},
      {M::EaseInOut, true, 0.25f, 0.5f - (1 - 0.18169011f * 0.18169011f) * 0.5f},
      // The first arc of the bounce uses 7.5685.
      {M::BounceIn, false, 0.2f, 7.5685f * 0.04f},
      {M::BounceIn, false, 0.5f, 7.5625f * 0.045454f * 0.045454f + 0.75f},
      {M::BounceIn, false, 0.8f, 7.5625f * 0.018181f * 0.018181f + 0.9375f},
      {M::BounceIn, false, 1.0f, 7.5625f * 0.0454546f * 0.0454546f + 0.984375f},
      {M::BounceOut, false, 0.8f, 1 - 7.5685f * 0.04f},
  };
  // Non-fatal checks let the whole table run, and the streamed text names the row that failed.
  for (const Case& c : cases)
    EXPECT_NEAR(UITweener::Ease(c.method, c.steeper, c.f), c.expected, 1e-5f)
        << static_cast<int>(c.method) << " steeper " << c.steeper << " f " << c.f;
}

class TweenColorTest : public kit_test::KitPanelTest {
 protected:
  void SetUp() override {
    KitPanelTest::SetUp();
    sprite_ = Sprite("Sprite");
  }
  UISprite* sprite_ = nullptr;
};

// Compares channel by channel, so a failure shows which one is off. The tolerance is widened by
// tests that stop a tween close to, but not exactly on, an end.
void ExpectColor(engine::Color got, engine::Color want, float tol = 1e-4f) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

// The second Begin finds the tween already on the object, so the same pointer comes back and the
// extra widget stays on its list. No frame runs in between: a duration of 0 must apply the colour
// inside Begin itself. The null widget checks that the list tolerates one.
TEST_F(TweenColorTest, BeginWithNoDurationSetsTheColourAtOnceAndExtraWidgetsFollow) {
  UISprite* extra = Sprite("Extra");
  TweenColor* t = TweenColor::Begin(sprite_->gameObject(), 0.2f, engine::Color::white());
  t->AddWidget(extra);
  t->AddWidget(nullptr);
  TweenColor* again = TweenColor::Begin(sprite_->gameObject(), 0, engine::Color::red());
  EXPECT_EQ(again, t);
  ExpectColor(sprite_->color(), engine::Color::red());
  ExpectColor(extra->color(), engine::Color::red());
  EXPECT_FALSE(t->enabled());
}

TEST_F(TweenColorTest, AOneShotTweenEndsOnItsTargetAndDisablesItself) {
  int finished = 0;
  TweenColor* t = TweenColor::Begin(sprite_->gameObject(), 0.5f, engine::Color::blue());
  t->onFinished = [&](UITweener*) { ++finished; };
  // 15 frames are 0.25 s of a 0.5 s tween, hence a factor of about 0.5. One frame moves it by
  // 1/30, so the tolerance of 0.05 allows one frame of slip.
  RunFrames(15);  // a quarter of a second at 60 frames a second
  EXPECT_NEAR(t->tweenFactor(), 0.5f, 0.05f);
  // 45 frames make 0.75 s, well past the end, so a count of 1 also shows that the callback does
  // not repeat.
  RunFrames(30);
  ExpectColor(sprite_->color(), engine::Color::blue());
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->enabled());
}

// The finished message reaches the receiver with the tween itself.
struct FinishedReceiver : engine::ComponentOf<FinishedReceiver>, UIMessageReceiver {
  std::string name;
  UIMessageArg arg;
  void OnUIMessage(std::string_view n, const UIMessageArg& a) override {
    // The name arrives as a view, so it is copied into a string that outlives the call.
    name = n;
    arg = a;
  }
};

TEST_F(TweenColorTest, FinishedMessageHandsOverTheTween) {
  auto* receiver = engine::GameObject::Create("Receiver")->AddComponent<FinishedReceiver>();
  TweenColor* t = TweenColor::Begin(sprite_->gameObject(), 0.1f, engine::Color::blue());
  t->eventReceiver = receiver->gameObject();
  t->callWhenFinished = "OnTweenDone";
  // The tween lasts 6 frames; 12 leave room for a late first step.
  RunFrames(12);
  EXPECT_EQ(receiver->name, "OnTweenDone");
  EXPECT_EQ(receiver->arg.kind, UIMessageArg::Kind::Component);
  EXPECT_EQ(receiver->arg.component, static_cast<engine::Component*>(t));
}

// A light on the object takes the colour, and is switched off while black.
TEST_F(TweenColorTest, ALightTakesTheColourAndGoesOffAtBlack) {
  auto* go = engine::GameObject::Create("Lamp");
  auto* light = go->AddComponent<engine::Light>();
  light->SetColor(engine::Color::green());
  TweenColor* t = TweenColor::Begin(go, 0, engine::Color::black());
  ExpectColor(t->from, engine::Color::green());  // the colour shown came from the light
  ExpectColor(light->color(), engine::Color::black());
  EXPECT_FALSE(light->enabled());
  // The same lamp is tweened again, this time away from black, which must switch the light back
  // on.
  TweenColor::Begin(go, 0, engine::Color::red());
  ExpectColor(light->color(), engine::Color::red());
  EXPECT_TRUE(light->enabled());
}

TEST_F(TweenColorTest, PingPongIsBackAtTheStartAfterTwoPasses) {
  TweenColor* t = TweenColor::Begin(sprite_->gameObject(), 0.5f, engine::Color::black());
  t->style = UITweener::Style::PingPong;
  // Sixty steps of 1/60 s from the tween's first step: one second.
  while (t->tweenFactor() == 0) RunFrames(1);
  // The loop above stops after the first step, at a factor of 1/30. 29 more steps reach 1, and the
  // next 30 bring it back to 0.
  RunFrames(29);
  EXPECT_NEAR(t->tweenFactor(), 1.0f, 0.02f);
  RunFrames(30);
  EXPECT_NEAR(t->tweenFactor(), 0.0f, 0.02f);
  ExpectColor(sprite_->color(), engine::Color::white(), 0.05f);
  EXPECT_TRUE(t->enabled());
}

TEST_F(TweenColorTest, ToggleReversesARunningTweenAndResetGoesToItsStartingEnd) {
  TweenColor* t = TweenColor::Begin(sprite_->gameObject(), 1, engine::Color::black());
  RunFrames(20);
  ASSERT_GT(t->tweenFactor(), 0);
  t->Toggle();
  EXPECT_FALSE(t->forward());
  const float f = t->tweenFactor();
  RunFrames(5);
  EXPECT_LT(t->tweenFactor(), f);
  t->Reset();
  // Running backward, the tween starts from 1, so Reset jumps there and shows the target colour
  // without waiting for a frame.
  EXPECT_EQ(t->tweenFactor(), 1.0f);
  ExpectColor(sprite_->color(), engine::Color::black());
  // Running backward, the tween ends at 0 and switches itself off.
  RunFrames(70);
  EXPECT_EQ(t->tweenFactor(), 0.0f);
  EXPECT_FALSE(t->enabled());
  ExpectColor(sprite_->color(), engine::Color::white());
  // Play also has to switch on a tween that disabled itself at its end.
  t->Play(true);
  EXPECT_TRUE(t->forward());
  EXPECT_TRUE(t->enabled());
}

}  // namespace
}  // namespace gn
