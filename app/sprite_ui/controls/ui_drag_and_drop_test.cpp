/*
 * Checks dragging, clamping, the hold distance, disabling and the pivot arithmetic of
 * UIDragAndDrop. Some tests call OnPress and OnDrag directly, while the hold test injects touches
 * so that the camera delivers them. The fixture's callbacks write to a journal, which lets a test
 * compare the order of events as well as positions.
 */
#include "app/sprite_ui/controls/ui_drag_and_drop.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/core/krtx_position.h"

namespace gn {
namespace {

using engine::Input;
using engine::Vector2;

// A knob of world size 0.2 × 0.2 at the origin, bounded by a 2 × 2 square
// centred on the origin. The 400 × 300 screen puts the origin at pixel (200, 150).
class UIDragAndDropTest : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    UIPanel* panel = MakePanel();
    RunFrames(1);  // the root takes its scale
    bounds_ = engine::GameObject::Create("Bounds");
    bounds_->transform()->SetLocalScale({2, 2, 1});
    knob_ = engine::GameObject::Create("Knob", panel->transform());
    const float rs = root_->transform()->lossyScale().x;
    // Dividing by the root's scale cancels it: with a root scale of 0.01 the local scale is 20 and
    // the world size is still 0.2.
    knob_->transform()->SetLocalScale({0.2f / rs, 0.2f / rs, 1});
    knob_->AddComponent<KitCollider>();
    drag_ = knob_->AddComponent<UIDragAndDrop>();
    drag_->Bounds = bounds_->transform();
    drag_->OnEventDragStart = [this](UIDragAndDrop*) { journal_.push_back("start"); };
    drag_->OnEventDragging = [this](UIDragAndDrop*) { journal_.push_back("drag"); };
    drag_->OnEventDrop = [this](UIDragAndDrop*) { journal_.push_back("drop"); };
    // Lets Start run, which fills TargetColliders; the disabling test depends on that list.
    RunFrames(1);
  }
  Vector2 KnobPos() const { return {knob_->transform()->position().x, knob_->transform()->position().y}; }

  engine::GameObject* bounds_ = nullptr;
  engine::GameObject* knob_ = nullptr;
  UIDragAndDrop* drag_ = nullptr;
  std::vector<std::string> journal_;
};

TEST_F(UIDragAndDropTest, TheKnobStopsAtTheBoundsAndReadsItsNormalisedPosition) {
  drag_->OnPress(true);
  drag_->OnDrag({5000, 0});
  // The bounds end at 1 and half the knob is 0.1, so the centre stops at 0.9.
  EXPECT_NEAR(KnobPos().x, 0.9f, 1e-5f);
  EXPECT_NEAR(drag_->NormalizedPos().x, 1.0f, 1e-5f);
  // The free room is 2 - 0.2 = 1.8 and the lower edge is 0.9 above the bottom, which gives 0.5.
  EXPECT_NEAR(drag_->NormalizedPos().y, 0.5f, 1e-5f);

  // Without the y axis a diagonal drag moves only x, and y reads 0.
  drag_->UseY = false;
  drag_->OnDrag({-5000, -5000});
  EXPECT_NEAR(KnobPos().x, -0.9f, 1e-5f);
  EXPECT_NEAR(KnobPos().y, 0.0f, 1e-5f);
  EXPECT_EQ(drag_->NormalizedPos().y, 0.0f);
  drag_->OnPress(false);
  EXPECT_EQ(journal_, (std::vector<std::string>{"start", "drag", "drag", "drop"}));
}

TEST_F(UIDragAndDropTest, ATouchMustPassTheHoldDistanceAndOnlyTheRestMoves) {
  // Lowers the camera's own threshold so that small moves reach the component and its hold check
  // decides.
  camera_->touchDragThreshold = 1;
  drag_->DragHoldDistance = 10;
  Input::InjectTouchDown(0, {200, 150});
  RunFrames(1);
  Input::InjectTouchMove(0, {206, 150});
  RunFrames(1);
  // A move of 6 is below the hold of 10, so the press has been announced but nothing has moved.
  EXPECT_EQ(KnobPos().x, 0.0f);
  EXPECT_EQ(journal_, (std::vector<std::string>{"start"}));
  Input::InjectTouchMove(0, {216, 150});
  RunFrames(1);
  // The touch is now 16 from the press point; 16 - 10 leaves 6 to move.
  EXPECT_NEAR(KnobPos().x, KRTXPosition::ConvertKRTXLocalPosToWorldPos(6, 0).x, 1e-5f);
  EXPECT_NEAR(KnobPos().y, 0.0f, 1e-5f);
  EXPECT_EQ(journal_, (std::vector<std::string>{"start", "drag"}));
  Input::InjectTouchUp(0, {216, 150});
  RunFrames(1);
  EXPECT_EQ(journal_.back(), "drop");
  EXPECT_EQ(drag_->DragId, UIDragAndDrop::kNoDrag);
}

TEST_F(UIDragAndDropTest, WritingTheNormalisedPositionClampsIt) {
  drag_->SetNormalizedPos({1.5f, -2});
  // 1.5 is cut to 1 and -2 to 0, so the knob rests against the right and bottom edges.
  EXPECT_NEAR(KnobPos().x, 0.9f, 1e-5f);
  EXPECT_NEAR(KnobPos().y, -0.9f, 1e-5f);
  EXPECT_NEAR(drag_->NormalizedPos().x, 1.0f, 1e-5f);
  EXPECT_NEAR(drag_->NormalizedPos().y, 0.0f, 1e-5f);
}

TEST_F(UIDragAndDropTest, NoStartWhileDisabledAndNoDropWithoutAPress) {
  drag_->OnPress(false);
  drag_->SetIsEnabled(false);
  EXPECT_FALSE(knob_->GetComponent<KitCollider>()->enabled());
  // The press is refused while disabled, so the release after it has no drag to drop.
  drag_->OnPress(true);
  drag_->OnPress(false);
  EXPECT_TRUE(journal_.empty());
}

TEST(UIDragAndDropPivot, PivotOffsetsMoveTheCentreByHalfTheSize) {
  using P = UIWidget::Pivot;
  struct Case {
    P pivot;
    Vector2 centre;
  };
  const Case cases[] = {{P::TopLeft, {0.1f, -0.1f}}, {P::Center, {0, 0}}, {P::Right, {-0.1f, 0}},
                        {P::BottomRight, {-0.1f, 0.1f}}, {P::Top, {0, -0.1f}}};
  for (const Case& c : cases) {
    Vector2 got = UIDragAndDrop::PivotPosToCenterPos({0, 0}, {0.2f, 0.2f}, c.pivot);
    EXPECT_NEAR(got.x, c.centre.x, 1e-6f) << static_cast<int>(c.pivot);
    EXPECT_NEAR(got.y, c.centre.y, 1e-6f) << static_cast<int>(c.pivot);
    // Converting back has to return the starting point, whatever the pivot.
    Vector2 back = UIDragAndDrop::CenterPosToPivotPos(got, {0.2f, 0.2f}, c.pivot);
    EXPECT_NEAR(back.x, 0, 1e-6f);
    EXPECT_NEAR(back.y, 0, 1e-6f);
  }
  // The two rotations turn opposite ways for the same angle.
  Vector2 a = UIDragAndDrop::VectorRotation2D({1, 0}, 1.5707964f);
  Vector2 b = UIDragAndDrop::VectorRotation2D({1, 0}, 0.0f, 1.0f);
  // Both calls describe a quarter turn of (1, 0): the first ends at (0, -1), the second at (0, 1).
  EXPECT_NEAR(a.y, -1, 1e-6f);
  EXPECT_NEAR(b.y, 1, 1e-6f);
}

}  // namespace
}  // namespace gn
