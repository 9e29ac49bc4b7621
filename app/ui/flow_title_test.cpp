/*
 * These tests run a title 200 wide on a manually stepped engine and read the copies' anchored x to
 * see where they are. One follows a short text and then a long one through the wait and many laps;
 * the other checks that a time scale of 0 does not stop the scroll.
 */
#include "app/ui/flow_title.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {
namespace {

namespace ui = engine::ui;

class FlowTitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    ui::MakeCanvasRoot(*root);
    engine::GameObject* go = ui::MakeChild(*root, "Title", ui::Place::Center({300, 40}));
    title = go->AddComponent<FlowTitle>();
    title->firstText = ui::MakeText(*go, "First", ui::Place::Center({2000, 40}), {}, "");
    title->secondText = ui::MakeText(*go, "Second", ui::Place::Center({2000, 40}), {}, "");
    // At 600 units a second and 60 frames a second a copy moves 10 units a frame once the
    // half-second wait is over.
    title->limitWidth = 200;
    title->textDistance = 50;
    title->waitTime = 0.5f;
    title->movespeed = 600;
  }
  float X(engine::Text* t) { return ui::RectOf(*t->gameObject())->anchoredPosition().x; }
  engine::ManualEngine engine_;
  FlowTitle* title = nullptr;
};

TEST_F(FlowTitleTest, AFittingTextStaysAndALongOneScrollsAfterTheWait) {
  title->SetText("ab");
  EXPECT_FALSE(title->IsAnimating());
  EXPECT_FALSE(title->secondText->gameObject()->activeSelf());

  title->SetText("a title far too long for its room, scrolling sideways");
  ASSERT_TRUE(title->IsAnimating());
  const float width = title->firstText->preferredWidth();
  EXPECT_FLOAT_EQ(title->SecStart(), width + 50);
  EXPECT_TRUE(title->secondText->gameObject()->activeSelf());
  engine_.RunFrames(20);  // a third of a second: still waiting
  EXPECT_FLOAT_EQ(X(title->firstText.get()), 0);
  // 40 frames make two thirds of a second, about a sixth of a second past the wait, so both copies
  // have left their starting places.
  engine_.RunFrames(20);
  EXPECT_LT(X(title->firstText.get()), 0);
  EXPECT_LT(X(title->secondText.get()), title->SecStart());
  // Each copy jumps back to the restart point after reaching its goal.
  for (int i = 0; i < 600; ++i) {
    engine_.RunFrames(1);
    // The bound is strict because Step moves a copy that lands on or past the goal within the same
    // call, so no frame ends there.
    EXPECT_GT(X(title->firstText.get()), -title->SecStart());
    EXPECT_LE(X(title->firstText.get()), title->SecStart());
  }
}

TEST_F(FlowTitleTest, ScrollsWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  title->SetText("a title far too long for its room, scrolling sideways");
  engine_.RunFrames(40);
  // Restored before the check, so the scale is back at 1 whatever the result.
  engine::Time::SetTimeScale(1);
  EXPECT_LT(X(title->firstText.get()), 0);
}

}  // namespace
}  // namespace gn
