// Gauges: the fill cut to its value with its tail and decoration, the frame
// animation of the fill, and the eased value animation.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/sprites/ui_gauge.h"

namespace gn {
namespace {

using engine::Rect;
using kit_test::KitTest;
using State = UIGaugeNormalizedAction::ACTION_STATE;

// Holds a panel and an atlas whose fill strips are 200 wide, so widths expected in the tests are
// fractions of 200. The decoration strip is 256 wide, which leaves room for the longest decoration
// expected, 210.
class UIGaugeTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
    atlas_ = MakeAtlas("gauge", 256, 64,
                       {{"fill_0", Rect(0, 0, 200, 8), {255, 0, 0, 255}},
                        {"fill_1", Rect(0, 8, 200, 8), {0, 255, 0, 255}},
                        {"fill_2", Rect(0, 16, 200, 8), {0, 0, 255, 255}},
                        {"fill_3", Rect(0, 24, 200, 8), {255, 255, 0, 255}},
                        {"deco", Rect(0, 32, 256, 8), {255, 255, 255, 255}}});
  }
  // The sprite is advanced because a plain one would lose its cut at the next frame. The left
  // pivot keeps the left edge in place while the width changes.
  UIDynamicSprite* Dynamic(const char* name, const char* sprite) {
    auto* go = engine::GameObject::Create(name, panel_->transform());
    auto* s = go->AddComponent<UIDynamicSprite>();
    s->SetAtlas(atlas_);
    s->SetSpriteName(sprite);
    s->SetIsAdvanced(true);
    s->SetPivot(UIWidget::Pivot::Left);
    s->ResetUV();
    return s;
  }
  UIFrameAnimationGauge* MakeGauge(int frames) {
    auto* go = engine::GameObject::Create("Gauge", panel_->transform());
    // Adding a component to an active object would run Awake, and with it Init, before the sprite,
    // paddings and frame names below are set.
    go->SetActive(false);
    auto* g = go->AddComponent<UIFrameAnimationGauge>();
    g->Sprite = Dynamic("Fill", "fill_0");
    g->Decoration = Dynamic("Deco", "deco");
    g->DecorationPaddingStart = 4;
    g->DecorationPaddingLast = 6;
    auto* tail = engine::GameObject::Create("Tail", panel_->transform());
    g->Tail = UIFrameAnimationGauge::UICache(tail);
    g->FramePrefex = "fill_";
    for (int i = 0; i < frames; ++i) g->FrameNames.push_back(std::to_string(i));
    go->SetActive(true);  // wakes: Init
    return g;
  }
  UIPanel* panel_ = nullptr;
  UIAtlas* atlas_ = nullptr;
};

// At the full value the decoration is 4 + 200 + 6 = 210 wide. At half it is 4 + 100 = 104, because
// the last padding counts only at full. The tail shows only between the two ends, and NaN behaves
// as 0.
TEST_F(UIGaugeTest, TheFillFollowsTheClampedValue) {
  UIFrameAnimationGauge* g = MakeGauge(1);
  // The field's default is 100, so 200 shows that the set-up took the width from the sprite.
  EXPECT_FLOAT_EQ(g->WidthFull, 200);
  struct Case {
    float value;
    float clamped;
    bool tail;
    bool decoration;
    float decorationWidth;
  } cases[] = {
      {1.7f, 1, false, true, 210},
      {0.5f, 0.5f, true, true, 104},
      {-0.2f, 0, false, false, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0, false, false, 0},
  };
  for (const Case& c : cases) {
    g->SetValue(c.value);
    EXPECT_FLOAT_EQ(g->Value(), c.clamped) << c.value;
    EXPECT_FLOAT_EQ(g->Width(), c.clamped * 200) << c.value;
    EXPECT_FLOAT_EQ(g->Sprite->OffsetRect().width, c.clamped * 200) << c.value;
    EXPECT_FLOAT_EQ(g->Sprite->transform()->localScale().x, c.clamped * 200) << c.value;
    EXPECT_EQ(g->Tail.gameObject->activeSelf(), c.tail) << c.value;
    EXPECT_EQ(g->Decoration->gameObject()->activeSelf(), c.decoration) << c.value;
    if (c.decoration) {
      EXPECT_FLOAT_EQ(g->Decoration->OffsetRect().width, c.decorationWidth) << c.value;
    }
  }
  // The loop ended on an empty gauge, so a partial value is set again to place the tail at the end
  // of the cut, 0.5 * 200 = 100.
  g->SetValue(0.5f);
  EXPECT_FLOAT_EQ(g->Tail.transform->localPosition().x, 100);
  // The width is divided by WidthFull and goes through SetValue: 50 / 200 = 0.25.
  g->SetWidth(50);
  EXPECT_FLOAT_EQ(g->Value(), 0.25f);
}

// Starting at index 0 with four frames, five steps give 1, 2, 3, then wrap to 0 and 1.
TEST_F(UIGaugeTest, TheFrameAnimationCyclesOneFramePerFrameTime) {
  UIFrameAnimationGauge* g = MakeGauge(4);
  g->SetValue(0.5f);
  g->Play(0);
  std::string shown;
  for (int i = 0; i < 5; ++i) {
    RunFrames(1);
    g->Animate();
    shown += std::to_string(g->CurrentIndex);
    EXPECT_FLOAT_EQ(g->Sprite->OffsetRect().width, 100) << "the cut is kept on every frame";
  }
  EXPECT_EQ(shown, "12301");
  EXPECT_EQ(g->Sprite->spriteName(), "fill_1");
  // A frame time of one second is far more than the time gathered so far, so this call must leave
  // the index alone.
  g->FrameSec = 1;
  g->Animate();
  EXPECT_EQ(g->CurrentIndex, 1) << "not enough time gathered";
  g->Stop();
  EXPECT_FALSE(g->IsPlaying);
}

// Set-up ends at the first name the atlas lacks. "fill_2" exists but comes after the gap, so two
// frames are kept, not three. With no tail or decoration assigned, this also covers a gauge that
// has neither.
TEST_F(UIGaugeTest, AMissingFrameStopsTheSetUpWithTheFramesFound) {
  auto* go = engine::GameObject::Create("Gauge", panel_->transform());
  go->SetActive(false);
  auto* g = go->AddComponent<UIFrameAnimationGauge>();
  g->Sprite = Dynamic("Fill", "fill_0");
  g->FramePrefex = "fill_";
  g->FrameNames = {"0", "1", "missing", "2"};
  go->SetActive(true);
  EXPECT_EQ(g->Frames.Count(), 2);
}

TEST(UIGaugeNormalizedActionTest, RisesAndFallsAtTheirOwnSpeeds) {
  UIGaugeNormalizedAction a;
  a.Set(0.2f);
  // A change of 0.5 takes half of the 2 seconds a full rise needs, so the animation runs from
  // second 10 to 11.
  EXPECT_TRUE(a.Play(0.7f, 10));
  EXPECT_EQ(a.State, State::Add);
  EXPECT_FLOAT_EQ(a.ActionSecTimeLength, 1);
  a.Update_(10.5f);
  // Half the time has passed, so the eased share is 0.5 to the power 1.5, about 0.354, of the 0.5
  // change.
  EXPECT_NEAR(a.Value, 0.2f + std::pow(0.5f, 1.5f) * 0.5f, 1e-6f);
  EXPECT_NEAR(a.Value, 0.377f, 1e-3f);
  a.Update_(11);
  EXPECT_FLOAT_EQ(a.Value, 0.7f);
  EXPECT_EQ(a.State, State::None);

  a.Set(0.8f);
  EXPECT_TRUE(a.Play(0.3f, 0));
  EXPECT_EQ(a.State, State::Erase);
  // Falling uses its own full length of 4 seconds: 0.5 * 4 = 2.
  EXPECT_FLOAT_EQ(a.ActionSecTimeLength, 2);

  // Turning round: rising from 0.2 toward 0.7, now at 0.4, aimed at 0.3.
  a.Set(0.2f);
  a.Play(0.7f, 0);
  // Value is written directly to stand in the middle of a rise without depending on the easing.
  a.Value = 0.4f;
  EXPECT_TRUE(a.Play(0.3f, 1));
  EXPECT_EQ(a.State, State::Erase);
  // The delta is measured from the current 0.4, not from the old target 0.7, and stays positive;
  // the state holds the direction.
  EXPECT_NEAR(a.ValueDelta, 0.1f, 1e-6f);

  a.Set(0.5f);
  EXPECT_FALSE(a.Play(0.5f, 3));
  EXPECT_EQ(a.State, State::None);
  EXPECT_FLOAT_EQ(a.Value, 0.5f);

  // With no time to animate over, Play jumps to the target and returns false.
  a.ActionSecTimeFullLengthAdd = 0;
  EXPECT_FALSE(a.Play(0.9f, 3));
  EXPECT_FLOAT_EQ(a.Value, 0.9f);
  EXPECT_EQ(a.State, State::None);

  try {
    // The delta is a magnitude, so a negative one is refused even when the value itself is in
    // range.
    a.SetAction(0.1f, -0.1f, 0);
    FAIL() << "no failure";
  } catch (const GaugeActionError& e) {
    EXPECT_STREQ(e.what(), "BAD DELTA");
  }
}

}  // namespace
}  // namespace gn
