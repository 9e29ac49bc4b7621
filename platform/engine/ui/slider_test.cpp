#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

// A 300 × 300 slider in the middle of the canvas; its fill and its 20 × 20
// handle sit in areas that fill the slider.
class SliderTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect(canvas, "Slider", {0, 0}, {300, 300});
    go->AddComponent<Image>();
    slider_ = go->AddComponent<Slider>();
    fill_ = Stretched(Stretched(go, "Fill Area"), "Fill");
    handle_ = dynamic_cast<RectTransform*>(MakeRect(Stretched(go, "Handle Slide Area"), "Handle", {}, {20, 20})->transform());
    handle_->gameObject()->AddComponent<Image>();
    slider_->SetFillRect(dynamic_cast<RectTransform*>(fill_->transform()));
    slider_->SetHandleRect(handle_);
    slider_->onValueChanged().AddListener([this](float v) { changes_.push_back(v); });
    Frame();
  }
  GameObject* Stretched(GameObject* parent, const char* name) {
    GameObject* go = MakeRect(parent, name, {}, {});
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    return go;
  }
  void Touch(Vector2 units, bool down, bool up) {
    if (down) Input::InjectTouchDown(0, At(units));
    else Input::InjectTouchMove(0, At(units));
    Frame();
    if (up) {
      Input::InjectTouchUp(0, At(units));
      Frame();
    }
  }
  RectTransform* FillRect() const { return dynamic_cast<RectTransform*>(fill_->transform()); }

  Slider* slider_ = nullptr;
  GameObject* fill_ = nullptr;
  RectTransform* handle_ = nullptr;
  std::vector<float> changes_;
};

TEST_F(SliderTest, APressSetsTheValueByDirectionAndPlacesFillAndHandle) {
  struct Case {
    SliderDirection direction;
    float value;  // after a press at (-75, 75) from the centre
    Vector2 fillMin, fillMax, handleAnchor;
  };
  const Case cases[] = {
      {SliderDirection::LeftToRight, 0.25f, {0, 0}, {0.25f, 1}, {0.25f, 0}},
      {SliderDirection::RightToLeft, 0.75f, {0.25f, 0}, {1, 1}, {0.25f, 0}},
      {SliderDirection::BottomToTop, 0.75f, {0, 0}, {1, 0.75f}, {0, 0.75f}},
      {SliderDirection::TopToBottom, 0.25f, {0, 0.75f}, {1, 1}, {0, 0.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    slider_->SetValueWithoutNotify(0);
    slider_->SetDirection(c.direction);
    changes_.clear();
    Touch({-75, 75}, true, true);
    EXPECT_NEAR(slider_->value(), c.value, 1e-4f);
    EXPECT_EQ(changes_.size(), 1u);
    const int axis = c.direction == SliderDirection::BottomToTop || c.direction == SliderDirection::TopToBottom;
    auto along = [axis](Vector2 v) { return axis ? v.y : v.x; };
    EXPECT_NEAR(along(FillRect()->anchorMin()), along(c.fillMin), 1e-4f);
    EXPECT_NEAR(along(FillRect()->anchorMax()), along(c.fillMax), 1e-4f);
    EXPECT_NEAR(along(handle_->anchorMin()), along(c.handleAnchor), 1e-4f);
    EXPECT_NEAR(along(handle_->anchorMax()), along(c.handleAnchor), 1e-4f);
  }
}

TEST_F(SliderTest, DraggingTheHandleWholeNumbersBoundsAndInteractable) {
  slider_->SetMaxValue(10);
  slider_->SetWholeNumbers(true);
  slider_->SetValue(5);  // the handle's centre is at x 0
  changes_.clear();

  // Pressing the handle off its centre does not move it; the drag keeps that grip.
  Touch({5, 0}, true, false);
  EXPECT_EQ(slider_->value(), 5);
  Touch({65, 0}, false, false);  // (60 + 150) / 300 of the range
  EXPECT_EQ(slider_->value(), 7);
  Touch({68, 0}, false, false);  // 7.1 rounds to 7: no change
  Touch({500, 0}, false, true);  // beyond the end: the maximum
  EXPECT_EQ(slider_->value(), 10);
  EXPECT_EQ(changes_, (std::vector<float>{7, 10}));

  // A press on the track jumps there.
  Touch({-120, 0}, true, true);
  EXPECT_EQ(slider_->value(), 1);

  // A raised minimum pulls the value up, with the change event; a value set
  // outside the bounds is clamped.
  slider_->SetMinValue(2);
  EXPECT_EQ(slider_->value(), 2);
  slider_->SetValue(12.6f);
  EXPECT_EQ(slider_->value(), 10);
  EXPECT_FLOAT_EQ(slider_->normalizedValue(), 1);
  slider_->SetNormalizedValue(0.5f);
  EXPECT_EQ(slider_->value(), 6);
  EXPECT_EQ(changes_, (std::vector<float>{7, 10, 1, 2, 10, 6}));

  // Switched off, touches leave it alone.
  slider_->SetInteractable(false);
  Touch({-140, 0}, true, false);
  Touch({100, 0}, false, true);
  EXPECT_EQ(slider_->value(), 6);
}

}  // namespace
}  // namespace engine
