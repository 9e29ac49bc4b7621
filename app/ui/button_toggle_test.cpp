/*
 * Drives the slide switch through a hand-stepped engine and checks the knob's place, the labels,
 * the buttons and a log of what the change handler was told. SetUp builds the task manager's
 * object first, then the switch and its parts, and leaves the switch off. The tests then set slide
 * times, call the switch's methods and, where a slide takes time, run frames to move it on. Each
 * test gets a fresh fixture, so the log starts empty.
 */
#include "app/ui/button_toggle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "foundation/coroutine_task_manager.h"

namespace gn::Ext::Quarn3D::UI {
namespace {

// A switch whose on item rests at x 50 with a text label and whose off item
// rests at x -50 with a picture label.
class ButtonToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(10);  // 0.1 s a frame
    // OnClick runs its slide as a frame task, so the object with the task manager is set up before
    // any switch exists.
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
    engine::GameObject* root = engine::GameObject::Create("toggle");
    root->AddComponent<engine::RectTransform>();
    // Child parents every part to this component's transform, so toggle_ has to be set before the
    // first Child or Item call.
    toggle_ = root->AddComponent<ButtonToggle>();
    toggle_->background = Child<engine::Image>("bg");
    toggle_->follower = Child<engine::Image>("knob")->transform();
    onText_ = Child<engine::Text>("onText");
    offPicture_ = Child<engine::Image>("offText");
    toggle_->onItem = Item({0, 1, 0, 1}, 50, onText_, "ON");
    toggle_->offItem = Item({1, 0, 0, 1}, -50, offPicture_, "OFF");
    onSprite_ = engine::Sprite::Create(texture_, {0, 0, 20, 10});
    offSprite_ = engine::Sprite::Create(texture_, {0, 0, 30, 10});
    toggle_->onItem.textSprite = onSprite_;
    toggle_->offItem.textSprite = offSprite_;
    toggle_->onValueChanged = [this](bool on) { log_.push_back(std::string("told ") + (on ? "on" : "off")); };
    // Empty texts keep the "ON" and "OFF" given above; the call puts the knob on the off item, at
    // x -50.
    toggle_->Setup(false, "", "");
  }
  template <class T>
  T* Child(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, toggle_->transform());
    // Added before the component T so that the transform() callers store is a RectTransform, which
    // the static_casts in this fixture rely on.
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<T>();
  }
  ButtonToggle::Item Item(engine::Color color, float x, engine::Graphic* text, const char* label) {
    ButtonToggle::Item item;
    item.backgroundColor = color;
    item.button = Child<engine::Button>("button");
    item.target = Child<engine::Image>("target")->transform();
    static_cast<engine::RectTransform*>(item.target.get())->SetAnchoredPosition({x, 0});
    item.text = text;
    item.textString = label;
    return item;
  }
  float KnobX() const { return static_cast<engine::RectTransform*>(toggle_->follower.get())->anchoredPosition().x; }
  float OffTargetX() const {
    return static_cast<engine::RectTransform*>(toggle_->offItem.target.get())->anchoredPosition().x;
  }
  // Reads the object's own active flag, not whether its parents are active.
  static bool On(const engine::Component* c) { return c->gameObject()->activeSelf(); }

  // Declared first, so it is destroyed last, after the sprites and texture below have been
  // released.
  std::unique_ptr<engine::ManualEngine> engine_;
  std::shared_ptr<engine::Texture> texture_ = std::make_shared<engine::Texture>(32, 32);
  std::shared_ptr<engine::Sprite> onSprite_, offSprite_;
  ButtonToggle* toggle_ = nullptr;
  engine::Text* onText_ = nullptr;
  engine::Image* offPicture_ = nullptr;
  std::vector<std::string> log_;
};

// With a total time of 0 the whole change happens inside OnClick: no frame is run here, and a
// switch moment of 0.1 s, later than the end, does not hold it back.
TEST_F(ButtonToggleTest, ZeroTimeJumpsAndTellsOnce) {
  EXPECT_EQ(KnobX(), -50);
  EXPECT_FALSE(On(toggle_->onItem.button));
  EXPECT_TRUE(On(toggle_->offItem.button));
  toggle_->totalTime = 0;
  toggle_->switchTime = 0.1f;
  toggle_->OnClick(true);
  EXPECT_EQ(KnobX(), 50);
  EXPECT_EQ(log_, std::vector<std::string>{"told on"});
  EXPECT_TRUE(toggle_->IsOn());
  EXPECT_FALSE(toggle_->IsMoving());
  EXPECT_TRUE(On(toggle_->onItem.button));
  EXPECT_FALSE(On(toggle_->offItem.button));
  EXPECT_EQ(toggle_->background->color(), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(onText_->text(), "ON");
  EXPECT_EQ(offPicture_->sprite(), offSprite_);
  EXPECT_EQ(OffTargetX(), -50) << "the item left behind is put back";
  EXPECT_TRUE(toggle_->offItem.button->interactable());
}

// Runs the same 0.5 s slide three ways: told at the end, told at the start, and with a switch
// moment of 5 s that the slide never reaches. Every row must finish in the same state.
TEST_F(ButtonToggleTest, SlidesAndSwapsLabelsAtTheSwitchMoment) {
  struct Row {
    bool immediately;
    float switchTime;
  };
  for (const Row row : {Row{false, 0.2f}, Row{true, 0.2f}, Row{false, 5}}) {
    log_.clear();
    // The previous row ended switched on, so each row goes back to off first; Setup adds nothing
    // to the log.
    toggle_->Setup(false, "", "");
    toggle_->totalTime = 0.5f;
    toggle_->switchTime = row.switchTime;
    toggle_->isCallOnChangeEventImmediately = row.immediately;
    toggle_->OnClick(true);
    EXPECT_TRUE(toggle_->IsMoving());
    EXPECT_EQ(log_.size(), row.immediately ? 1u : 0u);
    EXPECT_FALSE(toggle_->offItem.button->interactable());
    bool sawSwap = false;
    // At 0.1 s a frame the slide needs about five frames; the limit of 20 only keeps a slide that
    // never ends from hanging the test.
    for (int i = 0; i < 20 && toggle_->IsMoving(); ++i) {
      engine_->RunFrames(1);
      // The frame that ends the slide also puts the off target back at -50 while the knob is at
      // 50, so the mid-slide checks no longer apply.
      if (!toggle_->IsMoving()) break;
      EXPECT_GE(KnobX(), -50);
      EXPECT_LE(KnobX(), 50);
      EXPECT_EQ(OffTargetX(), KnobX()) << "the item being left moves with the knob";
      // After the swap the on item's text shows the off item's label; by the end of the slide it
      // reads "ON" again.
      if (onText_->text() == "OFF") sawSwap = true;
    }
    EXPECT_EQ(sawSwap, row.switchTime < 0.5f) << "labels swapped during the slide";
    EXPECT_FALSE(toggle_->IsMoving());
    EXPECT_EQ(log_, std::vector<std::string>{"told on"}) << "told exactly once";
    EXPECT_EQ(KnobX(), 50);
    EXPECT_EQ(OffTargetX(), -50);
    EXPECT_TRUE(toggle_->IsOn());
    EXPECT_EQ(onText_->text(), "ON");
    EXPECT_EQ(offPicture_->sprite(), offSprite_);
  }
  // 0 - 100 * 0.5 * (0.5 - 2) = 75: half the time covers three quarters of the way.
  EXPECT_FLOAT_EQ(ButtonToggle::easeOutQuad(0, 100, 0.5f), 75);
}

TEST_F(ButtonToggleTest, SetupKeepsTextsOnEmptyAndNeverTells) {
  toggle_->Setup(true, "", "Nope");
  EXPECT_EQ(toggle_->onItem.textString, "ON");
  EXPECT_EQ(toggle_->offItem.textString, "Nope");
  EXPECT_EQ(KnobX(), 50);
  toggle_->SetSwitch(false);
  EXPECT_TRUE(log_.empty());
  toggle_->SetOnColor({255, 0, 0, 255});
  EXPECT_EQ(toggle_->onItem.backgroundColor, engine::Color::red());
  toggle_->SetText(onSprite_, offSprite_);
  EXPECT_EQ(offPicture_->sprite(), offSprite_);
  // Giving a picture label a sprite also resizes it to that sprite, here 30 by 10.
  EXPECT_EQ(offPicture_->rectTransform()->sizeDelta(), (engine::Vector2{30, 10}));
  toggle_->SetText("A", "B");
  EXPECT_EQ(onText_->text(), "A");
}

// The handler would be told at the end of this slide, so an empty log after 10 frames (1 s, twice
// the slide's length) shows that the end callback did not run.
TEST_F(ButtonToggleTest, ASlideEndsQuietlyWhenTheSwitchIsDestroyed) {
  toggle_->totalTime = 0.5f;
  toggle_->switchTime = 0.3f;
  toggle_->OnClick(true);
  engine::Object::Destroy(toggle_->gameObject());
  engine_->RunFrames(10);
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
