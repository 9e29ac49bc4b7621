/*
 * Tests the kit's buttons together with the checkbox and switch controls. Messages are sent
 * straight to the objects, without touch input, and recorders on those objects write what arrives
 * into a journal in order. RunFrames() lets components start and animations move. Take() returns
 * the journal and empties it, so each check sees only what came since the last one.
 */
#include "app/sprite_ui/controls/ui_button.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/controls/ui_checkbox.h"
#include "app/sprite_ui/controls/ui_switch.h"
#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/core/tween_color.h"

namespace gn {
namespace {

using engine::GameObject;
using engine::Vector2;

// Records the checkbox flags its object receives as "<label>:<flag>".
class FlagRecorder : public engine::ComponentOf<FlagRecorder>, public UIMessageReceiver {
 public:
  FlagRecorder() = default;
  FlagRecorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override {
    // Other messages, and an OnActivate without an integer, are ignored, so the journal holds
    // nothing but checkbox flags.
    if (name == "OnActivate" && arg.kind == UIMessageArg::Kind::Int)
      journal_->push_back(label_ + ":" + std::to_string(arg.intValue));
  }

 private:
  std::vector<std::string>* journal_ = nullptr;
  std::string label_;
};

class ControlsTest : public kit_test::KitPanelTest {
 protected:
  UICheckbox* Box(const char* name, bool startsChecked, engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : panel_->transform());
    auto* box = go->AddComponent<UICheckbox>();
    // Set before any frame has run, because the box announces this state when it starts.
    box->startsChecked = startsChecked;
    go->AddComponent<FlagRecorder>(&journal_, name);
    return box;
  }
  // The exchange leaves an empty journal behind, while the recorders' pointer to it stays good.
  std::vector<std::string> Take() { return std::exchange(journal_, {}); }

  std::vector<std::string> journal_;
};

TEST_F(ControlsTest, AButtonTintsWhilePressedAndDisabledButNotForARepeatedState) {
  UISprite* s = Sprite("Button");
  s->gameObject()->AddComponent<KitCollider>();
  auto* button = s->gameObject()->AddComponent<UIButton>();
  // With no duration the colour is reached inside the call, so it can be checked without running a
  // frame.
  button->duration = 0;
  RunFrames(1);
  button->OnPress(true);
  EXPECT_EQ(s->color(), button->pressed);
  button->OnPress(false);
  EXPECT_EQ(s->color(), button->defaultColor);

  // The collider is already enabled: no tween starts.
  TweenColor* tc = s->gameObject()->GetComponent<TweenColor>();
  // Red serves as a marker: a tween started by the next call would overwrite it with the button's
  // own colour.
  tc->to = engine::Color::red();
  button->SetIsEnabled(true);
  EXPECT_EQ(tc->to, engine::Color::red());

  button->SetIsEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(s->color(), button->disabledColor);
  // Called directly, so it is the button's own check of its collider that refuses the press.
  button->OnPress(true);  // a disabled button does not take presses
  EXPECT_EQ(s->color(), button->disabledColor);
}

TEST_F(ControlsTest, AButtonCodeRectComesFromItsBoxAndMovesByItsTopLeftCorner) {
  GameObject* go = GameObject::Create("Pause", panel_->transform());
  go->transform()->SetLocalPosition({10, 20, 0});
  auto* box = go->AddComponent<KitCollider>();
  // The size has to be set first: adding the UIButtonCode below enables it, and that already works
  // out the rectangle.
  box->size = {100, 40, 0};
  auto* code = go->AddComponent<UIButtonCode>();
  EXPECT_EQ(code->rect, engine::Rect(-40, 0, 100, 40));
  // The y given is the top edge, so the stored bottom edge is 300 - 40 = 260.
  code->SetRect(200, 300);
  EXPECT_EQ(code->rect, engine::Rect(200, 260, 100, 40));
  go->transform()->SetLocalScale({2, 1, 1});
  // Changing the scale alone doesn't touch the rectangle. This call works it out again from the
  // transform and so also drops the place given by SetRect().
  code->SetButtonCollider(box);
  EXPECT_EQ(code->rect, engine::Rect(-90, 0, 200, 40));
}

TEST_F(ControlsTest, AButtonMessageSendsOnItsTriggerToTheTargetAndItsChildren) {
  GameObject* go = GameObject::Create("Send", panel_->transform());
  auto* msg = go->AddComponent<UIButtonMessage>();
  std::vector<std::string> seen;
  GameObject* target = GameObject::Create("Target");
  target->AddComponent<kit_test::MessageRecorder>(&seen, "target");
  GameObject* child = GameObject::Create("Child", target->transform());
  child->AddComponent<kit_test::MessageRecorder>(&seen, "child");
  GameObject::Create("Off", target->transform())->SetActive(false);
  msg->target = target;
  msg->functionName = "OnGo";
  int clicks = 0;
  // Counts only calls that name the button itself as the sender.
  msg->onClick = [&](GameObject* sender) { clicks += sender == go; };
  msg->trigger = UIButtonMessage::Trigger::OnRelease;
  // Neither the press nor the click matches OnRelease, so nothing may be sent yet.
  SendUIMessage(go, "OnPress", UIMessageArg::Bool(true));
  SendUIMessage(go, "OnClick", UIMessageArg::None());
  EXPECT_TRUE(seen.empty());
  msg->includeChildren = true;
  SendUIMessage(go, "OnPress", UIMessageArg::Bool(false));
  // The target comes before its child, and the argument is the button that sent the message, not
  // the target.
  EXPECT_EQ(seen, (std::vector<std::string>{"target.OnGo(Send)", "child.OnGo(Send)"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ACheckboxAnnouncesItsStartByCodeAndATapByTheUser) {
  UICheckbox* box = Box("box", true);
  std::vector<int> flags;
  // The flag adds 1 for checked and 2 for a change made by code: 3 is checked by code, 0 unchecked
  // by the user.
  box->onStateChange.push_back([&](UICheckbox::FLAG f) { flags.push_back(static_cast<int>(f)); });
  UISprite* mark = Sprite("Mark", box->transform());
  box->checkSprite = mark;
  box->time = 0;
  GameObject* shown = GameObject::Create("Shown");
  box->checkVisibles.emplace_back(shown);
  box->Set(false);  // before the start: silent
  EXPECT_FALSE(shown->activeSelf());
  // Puts the box back to checked. One entry after the frame shows that both early calls were
  // silent and that only the start is announced.
  box->Set(true);
  RunFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"box:3"}));
  SendUIMessage(box->gameObject(), "OnClick", UIMessageArg::None());
  EXPECT_EQ(Take(), (std::vector<std::string>{"box:0"}));
  EXPECT_EQ(flags, (std::vector<int>{3, 0}));
  EXPECT_FALSE(mark->gameObject()->activeSelf());  // time 0 switches the mark's object
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_EQ(UICheckbox::current(), box);
}

TEST_F(ControlsTest, ARadioGroupUnchecksTheOldBoxBeforeTheNewOneAnnounces) {
  GameObject* group = GameObject::Create("Group", panel_->transform());
  UICheckbox* a = Box("a", true, group->transform());
  UICheckbox* b = Box("b", false, group->transform());
  a->radioButtonRoot = b->radioButtonRoot = group->transform();
  RunFrames(1);
  // Drops what the boxes announced at their start.
  Take();
  SendUIMessage(b->gameObject(), "OnClick", UIMessageArg::None());
  // Box a is unchecked by code (2) before b reports the user's tap (1), so a listener never hears
  // of two checked boxes.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:2", "b:1"}));
  EXPECT_FALSE(a->isChecked());
  SendUIMessage(b->gameObject(), "OnClick", UIMessageArg::None());  // the checked box stays checked
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(b->isChecked());
}

TEST_F(ControlsTest, AControlledObjectFollowsItsCheckbox) {
  UICheckbox* box = Box("box", false);
  GameObject* target = GameObject::Create("Target", panel_->transform());
  auto* controlled = box->gameObject()->AddComponent<UICheckboxControlledObject>();
  controlled->target = target;
  controlled->inverse = true;
  RunFrames(1);
  // Inverse: the unchecked box shows its target, and checking it hides the target.
  EXPECT_TRUE(target->activeSelf());
  box->OnUserToggle();
  EXPECT_FALSE(target->activeSelf());
}

// A switch: a checkbox and a knob of world width 0.2 in bounds 2 wide.
class SwitchTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    RunFrames(1);
    GameObject* bounds = GameObject::Create("Bounds");
    bounds->transform()->SetLocalScale({2, 2, 1});
    chk_ = Box("chk", false);
    GameObject* knob = GameObject::Create("Knob", panel_->transform());
    const float rs = root_->transform()->lossyScale().x;
    // Divided by the root's world scale, so that the knob ends up 0.2 wide in world units whatever
    // the scale of the panel.
    knob->transform()->SetLocalScale({0.2f / rs, 0.2f / rs, 1});
    knob_ = knob->AddComponent<UIDragAndDrop>();
    knob_->Bounds = bounds->transform();
    knob_->UseY = false;
    sw_ = chk_->gameObject()->AddComponent<UISwitch>();
    sw_->Chk = chk_;
    sw_->Button = knob_;
    RunFrames(1);
    // Puts the knob at the end that fits the unchecked box, so that no leftover travel disturbs a
    // test.
    sw_->UpdateImmediate();
    Take();
  }
  void DragTo(float x) {
    knob_->OnPress(true);
    knob_->SetNormalizedPos({x, 0});
    // A drag without movement: it tells the switch that the knob was dragged, so the release is
    // judged by position and not taken as a tap.
    knob_->OnDrag({0, 0});
    knob_->OnPress(false);
  }
  UICheckbox* chk_ = nullptr;
  UIDragAndDrop* knob_ = nullptr;
  UISwitch* sw_ = nullptr;
};

TEST_F(SwitchTest, ReleasedPastTheThresholdItTurnsOnAndShortOfItTheKnobTravelsBack) {
  DragTo(0.6f);
  EXPECT_TRUE(chk_->isChecked());
  EXPECT_EQ(Take(), (std::vector<std::string>{"chk:1"}));
  // From 0.6 to 1 is 0.4 of the way, 0.08 s or about five frames at 1/60 s, so ten are plenty.
  RunFrames(10);
  EXPECT_NEAR(knob_->NormalizedPos().x, 1.0f, 1e-6f);

  sw_->SetImmediate(false);
  // Throws away whatever the reset announced, so the last check covers the short drag alone.
  Take();
  DragTo(0.4f);
  EXPECT_FALSE(chk_->isChecked());
  EXPECT_EQ(sw_->TargetPos, 0.0f);
  RunFrames(1);
  // One frame of 1/60 s moves 1/60 ÷ 0.2 of the way.
  EXPECT_NEAR(knob_->NormalizedPos().x, 0.4f - (1.0f / 60) / 0.2f, 1e-3f);
  // Six frames in all: 0.4 at 1/12 a frame takes 4.8, so the knob has arrived.
  RunFrames(5);
  EXPECT_NEAR(knob_->NormalizedPos().x, 0.0f, 1e-6f);
  // -1 means that no travel is under way; 0 above was a real target, the off end.
  EXPECT_EQ(sw_->TargetPos, -1.0f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(SwitchTest, ATapTogglesAndInverseSwapsTheEnds) {
  // Press and release with no drag between them count as a tap, wherever the knob is.
  knob_->OnPress(true);
  knob_->OnPress(false);
  EXPECT_TRUE(chk_->isChecked());
  EXPECT_EQ(UISwitch::CalcNormalPos(true, true), 0.0f);
  EXPECT_EQ(UISwitch::CalcNormalPos(false, true), 1.0f);
  sw_->Inverse = true;
  sw_->UpdateImmediate();
  // The box is still checked from the tap, and inverse puts the checked end at 0.
  EXPECT_NEAR(knob_->NormalizedPos().x, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace gn
