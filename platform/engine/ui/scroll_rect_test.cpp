#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

class ScrollRectTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeRect(canvas, "View", {0, 0}, {200, 200});
    view->AddComponent<Image>();  // takes the touches
    scroll_ = view->AddComponent<ScrollRect>();
    GameObject* contentGo = MakeRect(view, "Content", {0, 0}, {200, 1000});
    content_ = dynamic_cast<RectTransform*>(contentGo->transform());
    content_->SetAnchorMin({0.5f, 1});
    content_->SetAnchorMax({0.5f, 1});
    content_->SetPivot({0.5f, 1});
    content_->SetAnchoredPosition({0, 0});
    scroll_->SetContent(content_);
    scroll_->SetHorizontal(false);
    Frame();
  }
  // Drags by the given canvas units, one move per frame after the threshold.
  void Drag(Vector2 from, Vector2 by, bool release = true) {
    Input::InjectTouchDown(0, At(from));
    Frame();
    Input::InjectTouchMove(0, At(from + Vector2{0, by.y > 0 ? 30.0f : -30.0f}));  // past the threshold: the drag starts here
    Frame();
    Input::InjectTouchMove(0, At(from + Vector2{0, by.y > 0 ? 30.0f : -30.0f} + by));
    Frame();
    if (release) {
      Input::InjectTouchUp(0, At(from + Vector2{0, by.y > 0 ? 30.0f : -30.0f} + by));
      Frame();
    }
  }
  float Y() const { return content_->anchoredPosition().y; }
  ScrollRect* scroll_ = nullptr;
  RectTransform* content_ = nullptr;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAndInertiaCarriesItOnThenSlowsDown) {
  EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1);  // at the top
  Drag({0, 0}, {0, 100}, false);
  EXPECT_NEAR(Y(), 100, 0.5f);
  EXPECT_TRUE(scroll_->isDragging());
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.875f, 1e-3f);
  Input::InjectTouchUp(0, At({0, 130}));
  Frame();
  const float released = Y();
  EXPECT_GT(scroll_->velocity().y, 0);
  Frame(10);
  EXPECT_GT(Y(), released);  // it flies on
  Frame(600);
  EXPECT_FLOAT_EQ(scroll_->velocity().y, 0);  // and stops
  const float rest = Y();
  Frame(5);
  EXPECT_FLOAT_EQ(Y(), rest);
}

TEST_F(ScrollRectTest, ElasticEdgesSpringBackAndClampedEdgesHold) {
  scroll_->SetInertia(false);
  Drag({0, 0}, {0, -100}, false);  // pull the top edge down
  const float pulled = Y();
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -100);  // the rubber gives less than the finger moved
  Input::InjectTouchUp(0, At({0, -130}));
  Frame(120);
  EXPECT_NEAR(Y(), 0, 0.5f);

  scroll_->SetMovementType(MovementType::Clamped);
  Drag({0, 0}, {0, -100});
  EXPECT_NEAR(Y(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, TheWheelScrollsTheAreaUnderThePointer) {
  scroll_->SetScrollSensitivity(20);
  scroll_->SetMovementType(MovementType::Clamped);
  struct Case {
    Vector2 at;     // canvas units from the centre
    Vector2 turns;  // y up: away from the user
    float y;        // the content's position after it
  };
  const Case cases[] = {
      {{0, 0}, {0, -3}, 60},    // towards the user: further down the content
      {{0, 0}, {1, 0}, 80},     // sideways turns move a vertical list too
      {{0, 0}, {0, 2}, 40},     // away: back up
      {{0, 0}, {0, 10}, 0},     // the clamped top holds
      {{280, 0}, {0, -3}, 0},   // over nothing: nothing moves
  };
  for (const Case& c : cases) {
    EventSystem::InjectScroll(At(c.at), c.turns);
    Frame();
    EXPECT_NEAR(Y(), c.y, 1e-3f) << c.turns.x << "," << c.turns.y;
  }
  // Turns between two frames add up into one scroll event.
  EventSystem::InjectScroll(At({0, 0}), {0, -1});
  EventSystem::InjectScroll(At({0, 0}), {0, -1});
  Frame();
  EXPECT_NEAR(Y(), 40, 1e-3f);
}

TEST_F(ScrollRectTest, NormalisedPositionsAndScrollbars) {
  GameObject* barGo = MakeRect(scroll_->gameObject(), "Bar", {110, 0}, {20, 200});
  barGo->AddComponent<Image>();
  auto* bar = barGo->AddComponent<Scrollbar>();
  bar->SetDirection(ScrollbarDirection::BottomToTop);
  GameObject* handle = MakeRect(barGo, "Handle", {0, 0}, {0, 0});
  bar->SetHandleRect(dynamic_cast<RectTransform*>(handle->transform()));
  scroll_->SetVerticalScrollbar(bar);
  EXPECT_NEAR(bar->size(), 0.2f, 1e-4f);
  EXPECT_NEAR(bar->value(), 1, 1e-4f);

  std::vector<Vector2> changes;
  scroll_->onValueChanged().AddListener([&](Vector2 p) { changes.push_back(p); });
  scroll_->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(Y(), 800, 1e-2f);
  EXPECT_NEAR(bar->value(), 0, 1e-4f);
  Frame();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].y, 0, 1e-4f);
  // The handle sits at the bottom fifth of the bar.
  auto* h = dynamic_cast<RectTransform*>(handle->transform());
  EXPECT_NEAR(h->anchorMin().y, 0, 1e-4f);
  EXPECT_NEAR(h->anchorMax().y, 0.2f, 1e-4f);
  // Setting the bar's value moves the content.
  bar->SetValue(0.5f);
  EXPECT_NEAR(Y(), 400, 1e-2f);
  EXPECT_NEAR(h->anchorMin().y, 0.4f, 1e-4f);

  // A copy of the whole scroll view drives its own content from its own bar.
  GameObject* copy = Object::Instantiate(scroll_->gameObject(), scroll_->transform()->parent());
  Frame();
  auto* copyBar = copy->GetComponentInChildren<Scrollbar>();
  auto* copyScroll = copy->GetComponent<ScrollRect>();
  ASSERT_NE(copyBar, bar);
  copyBar->SetValue(1);
  EXPECT_NEAR(copyScroll->content()->anchoredPosition().y, 0, 1e-2f);
  EXPECT_NEAR(Y(), 400, 1e-2f);  // the original did not move

  // A bar's size set by hand, or a content grown in place, is put right at
  // the next late update.
  bar->SetSize(0.9f);
  scroll_->content()->SetSizeDelta({scroll_->content()->sizeDelta().x, 2000});
  Frame();
  EXPECT_NEAR(bar->size(), 0.1f, 1e-4f);
}

}  // namespace
}  // namespace engine
