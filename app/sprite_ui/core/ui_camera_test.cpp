#include "app/sprite_ui/core/ui_camera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/sprite_ui/core/kit_test_support.h"
#include "engine/core/test_support.h"

namespace gn {
namespace {

using engine::Input;
using engine::Vector2;
using kit_test::KitTest;
using kit_test::MessageRecorder;

// 400 × 300 screen: kit local (x, y) is at device pixel (200 + x, 150 + y).
class UICameraTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
  }
  // A touchable box of the given size centred at a kit position.
  engine::GameObject* MakeButton(const char* name, Vector2 pos, Vector2 size, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? parent : panel_->transform());
    go->transform()->SetLocalPosition({pos.x, pos.y, 0});
    auto* box = go->AddComponent<KitCollider>();
    box->size = {size.x, size.y, 0};
    go->AddComponent<MessageRecorder>(&journal_, name);
    return go;
  }
  static Vector2 Device(Vector2 kit) { return {200 + kit.x, 150 + kit.y}; }
  int Count(const std::string& line) const { return static_cast<int>(std::count(journal_.begin(), journal_.end(), line)); }
  std::vector<std::string> Take() { return engine::test::Take(journal_); }

  UIPanel* panel_ = nullptr;
  std::vector<std::string> journal_;
};

TEST_F(UICameraTest, AMoveBelowTheDragThresholdClicksAndOneAboveDrops) {
  MakeButton("button", {0, 0}, {40, 40});
  MakeButton("target", {50, 0}, {40, 40});  // x 30 .. 70
  struct Case {
    float move;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {39, {"button.OnPress(true)", "button.OnPress(false)", "button.OnSelect(true)", "button.OnClick()"}},
      // The button stays selected from its click: pressing it again keeps the selection.
      {41, {"button.OnPress(true)", "button.OnDrag(drag)", "button.OnPress(false)", "target.OnDrop(button)"}},
  };
  for (const Case& c : cases) {
    RunFrames(1);
    Take();
    Input::InjectTouchDown(0, Device({0, 0}));
    RunFrames(1);
    Input::InjectTouchMove(0, Device({c.move, 0}));
    RunFrames(1);
    Input::InjectTouchUp(0, Device({c.move, 0}));
    RunFrames(1);
    EXPECT_EQ(Take(), c.messages) << c.move;
  }
  EXPECT_EQ(UICamera::selectedObject()->name(), "button");
}

TEST_F(UICameraTest, AButtonUnderAClippedPanelsHiddenPartGetsNoPress) {
  panel_->SetClipping(UIDrawCall::Clipping::HardClip);
  panel_->SetClipRange({0, 0, 100, 100});
  engine::GameObject* hidden = MakeButton("hidden", {120, 0}, {40, 40});
  MakeButton("shown", {0, 0}, {40, 40});
  // The same button outside any clipped panel is touchable.
  UIPanel* open = MakePanel("Open");
  MakeButton("open", {-120, 0}, {40, 40}, open->transform());
  RunFrames(1);
  for (Vector2 at : {Vector2(120, 0), Vector2(0, 0), Vector2(-120, 0)}) {
    Input::InjectTouchDown(0, Device(at));
    RunFrames(1);
    Input::InjectTouchUp(0, Device(at));
    RunFrames(1);
  }
  EXPECT_EQ(Count("hidden.OnPress(true)"), 0);
  EXPECT_EQ(Count("shown.OnPress(true)"), 1);
  EXPECT_EQ(Count("open.OnPress(true)"), 1);
  // The panel's z is back where it was after each ray.
  EXPECT_EQ(panel_->transform()->localPosition().z, 0);
  EXPECT_EQ(hidden->transform()->position().z, 0);
  EXPECT_TRUE(open->isHit());
}

TEST_F(UICameraTest, AnEleventhFingerIsIgnoredUntilARecordIsFree) {
  for (int i = 0; i < 11; ++i) MakeButton(("b" + std::to_string(i)).c_str(), {-180.0f + 32 * i, 0}, {30, 30});
  RunFrames(1);
  for (int i = 0; i < 11; ++i) Input::InjectTouchDown(i, Device({-180.0f + 32 * i, 0}));
  RunFrames(1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Count("b" + std::to_string(i) + ".OnPress(true)"), 1) << i;
  EXPECT_EQ(Count("b10.OnPress(true)"), 0);
  // Lifting one finger frees a record: the waiting eleventh finger takes it
  // in the same frame and presses; a new finger now finds none.
  Input::InjectTouchUp(0, Device({-180, 0}));
  RunFrames(1);
  EXPECT_EQ(Count("b10.OnPress(true)"), 1);
  Input::InjectTouchDown(20, Device({-180, 0}));
  RunFrames(1);
  EXPECT_EQ(Count("b0.OnPress(true)"), 1);
}

TEST_F(UICameraTest, EachFingerIsTestedAtItsOwnPosition) {
  MakeButton("left", {-100, 0}, {60, 60});
  MakeButton("right", {100, 0}, {60, 60});
  MakeButton("top", {100, 100}, {60, 60});
  RunFrames(1);
  Input::InjectTouchDown(0, Device({-100, 0}));
  Input::InjectTouchDown(1, Device({100, 0}));
  RunFrames(1);
  EXPECT_EQ(Count("left.OnPress(true)"), 1);
  EXPECT_EQ(Count("right.OnPress(true)"), 1);
  // The second finger slides onto another button and lifts: a drop there.
  Input::InjectTouchMove(1, Device({100, 100}));
  RunFrames(1);
  Input::InjectTouchUp(1, Device({100, 100}));
  RunFrames(1);
  EXPECT_EQ(Count("top.OnDrop(right)"), 1);
  EXPECT_EQ(Count("right.OnClick()"), 0);
}

TEST_F(UICameraTest, SwitchedOffTouchProcessingReachesNoObject) {
  MakeButton("button", {0, 0}, {40, 40});
  KRTXPosition::Setup(400, 300);
  UICamera::SetEnableProcessTouch(false);
  RunFrames(1);
  Input::InjectTouchDown(0, Device({10, 20}));
  RunFrames(1);
  EXPECT_TRUE(journal_.empty());
  // The play's own conversion keeps working.
  ASSERT_EQ(Input::TouchCount(), 1);
  Vector2 local = KRTXPosition::TouchPosToKRTXLocalPos(Input::GetTouch(0).position);
  EXPECT_NEAR(local.x, 10, 1e-3f);
  EXPECT_NEAR(local.y, 20, 1e-3f);
  Input::InjectTouchUp(0, Device({10, 20}));
  RunFrames(2);
  EXPECT_TRUE(journal_.empty());
  UICamera::SetEnableProcessTouch(true);
  Input::InjectTouchDown(0, Device({10, 20}));
  RunFrames(1);
  EXPECT_EQ(Count("button.OnPress(true)"), 1);
}

// The pointer's object is the hovered one, followed without a press.
TEST_F(UICameraTest, TheMousePointerSetsTheHoveredObject) {
  engine::GameObject* button = MakeButton("button", {0, 0}, {40, 40});
  RunFrames(1);
  const Vector2 at = Device({5, 5});
  Input::MouseMotion(at.x, 300 - at.y);  // window coordinates: y down
  RunFrames(1);
  EXPECT_EQ(UICamera::hoveredObject(), button);
  EXPECT_TRUE(journal_.empty());  // hovering sends nothing
  const Vector2 away = Device({120, 0});
  Input::MouseMotion(away.x, 300 - away.y);
  RunFrames(1);
  EXPECT_EQ(UICamera::hoveredObject(), nullptr);
}

// The selected object hears the keyboard and the held-key axes: a held arrow
// repeats every 0.25 s of real time; delete types a backspace.
TEST_F(UICameraTest, KeysSteerTheSelectedObjectAndHeldArrowsRepeat) {
  engine::GameObject* button = MakeButton("button", {0, 0}, {40, 40});
  RunFrames(1);
  UICamera::SetSelectedObject(button);
  Take();
  const std::string up = "button.OnKey(" + std::to_string(static_cast<int>(engine::KeyCode::UpArrow)) + ")";
  Input::InjectKeyDown(engine::KeyCode::UpArrow);
  RunFrames(1);
  EXPECT_EQ(Take(), std::vector<std::string>{up});
  RunFrames(10);  // held for a sixth of a second: no repeat yet
  EXPECT_TRUE(Take().empty());
  RunFrames(6);  // past 0.25 s
  EXPECT_EQ(Take(), std::vector<std::string>{up});
  Input::InjectKeyUp(engine::KeyCode::UpArrow);
  RunFrames(20);
  EXPECT_TRUE(Take().empty());
  Input::InjectKeyDown(engine::KeyCode::Delete);
  RunFrames(1);
  EXPECT_EQ(Take(), std::vector<std::string>{"button.OnInput(backspace)"});
  Input::InjectKeyUp(engine::KeyCode::Delete);
  // Without the keyboard and the controller, keys reach nothing.
  camera_->useKeyboard = false;
  camera_->useController = false;
  Input::InjectKeyDown(engine::KeyCode::UpArrow);
  RunFrames(1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(UICameraTest, LayerMasksFallThroughAndSyntheticTouches) {
  engine::GameObject* button = MakeButton("button", {0, 0}, {40, 40});
  engine::GameObject* other = MakeButton("other", {100, 0}, {40, 40});
  other->SetLayer(7);
  engine::GameObject* fall = engine::GameObject::Create("fall");
  fall->AddComponent<MessageRecorder>(&journal_, "fall");
  UICamera::SetFallThrough(fall);
  camera_->eventReceiverMask = engine::Layers::Everything & ~engine::Layers::Mask(7);
  RunFrames(1);
  Input::InjectTouchDown(0, Device({100, 0}));
  RunFrames(1);
  EXPECT_EQ(Count("other.OnPress(true)"), 0);
  EXPECT_EQ(Count("fall.OnPress(true)"), 1);
  Input::InjectTouchUp(0, Device({100, 0}));
  RunFrames(1);
  Take();

  // A synthetic touch of one frame presses and clicks the object under it.
  UICamera::SetCustomInput(Device({0, 0}), 1);
  RunFrames(1);
  // (The fall-through object, clicked before, was selected: pressing another object clears that.)
  EXPECT_EQ(Take(), (std::vector<std::string>{"button.OnPress(true)", "fall.OnSelect(false)", "button.OnPress(false)",
                                              "button.OnSelect(true)", "button.OnClick()"}));
  EXPECT_EQ(UICamera::selectedObject(), button);
  RunFrames(1);
  EXPECT_TRUE(journal_.empty());
}

}  // namespace
}  // namespace gn
