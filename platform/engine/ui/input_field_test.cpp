/*
 * Drives an input field on a test canvas with injected touches and the static typing calls, and
 * checks text, label, placeholder, caret, focus and events. The fixture's listeners append each
 * event's text to changes and ends, so the tests can compare order and count as well as the final
 * state.
 */
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

class InputFieldTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect(canvas, "Name", {0, 0}, {300, 60});
    go->AddComponent<Image>();
    field_ = go->AddComponent<InputField>();
    label_ = MakeRect(go, "Text", {0, 0}, {280, 50})->AddComponent<Text>();
    label_->SetRaycastTarget(false);
    hint_ = MakeRect(go, "Placeholder", {0, 0}, {280, 50})->AddComponent<Text>();
    hint_->SetText("type here");
    field_->SetTextComponent(label_);
    field_->SetPlaceholder(hint_);
    field_->onValueChanged().AddListener([this](const std::string& t) { changes.push_back(t); });
    field_->onEndEdit().AddListener([this](const std::string& t) { ends.push_back(t); });
    MakeRect(canvas, "Elsewhere", {0, 120}, {100, 40})->AddComponent<Image>();
    Frame();
  }
  // Down and up get a frame each, so the press is seen as begun before the release completes the
  // click.
  void Tap(Vector2 units) {
    Input::InjectTouchDown(0, At(units));
    Frame();
    Input::InjectTouchUp(0, At(units));
    Frame();
  }
  InputField* field_ = nullptr;
  Text* label_ = nullptr;
  Text* hint_ = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TouchFocusesTypingEditsAndTouchingElsewhereEnds) {
  EXPECT_TRUE(hint_->enabled());
  InputField::TypeIntoFocused("lost");  // nothing focused yet
  EXPECT_EQ(field_->text(), "");
  Tap({0, 0});
  ASSERT_TRUE(field_->isFocused());
  EXPECT_EQ(InputField::focused(), field_);
  // The caret is created on first focus, so it can be found only after the tap.
  Transform* caret = field_->transform()->Find("Name Input Caret");
  ASSERT_TRUE(caret);
  EXPECT_TRUE(caret->gameObject()->activeSelf());
  InputField::TypeIntoFocused("ab");
  InputField::TypeIntoFocused("한");
  InputField::BackspaceFocused();
  InputField::TypeIntoFocused("c");
  EXPECT_EQ(field_->text(), "abc");
  EXPECT_EQ(label_->text(), "abc");
  EXPECT_FALSE(hint_->enabled());
  // One event per call that altered the text: the backspace counts, the ignored "lost" does not.
  EXPECT_EQ(changes, (std::vector<std::string>{"a" "b", "ab한", "ab", "abc"}));
  Tap({0, 120});
  EXPECT_FALSE(field_->isFocused());
  EXPECT_FALSE(caret->gameObject()->activeSelf());
  EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
}

TEST_F(InputFieldTest, LimitPasswordAndInteractable) {
  field_->SetCharacterLimit(4);
  field_->SetText("abcdef");
  EXPECT_EQ(field_->text(), "abcd");
  field_->SetText("한국어입니다");  // each one UTF-16 unit
  EXPECT_EQ(field_->text(), "한국어입");
  // 1 + 2 + 1 units fill the limit of 4, so the second emoji is dropped whole.
  field_->SetText("a😀b😀");  // the emoji take two units each
  EXPECT_EQ(field_->text(), "a😀b");
  field_->SetContentType(InputContentType::Password);
  // One star per character, not per byte or UTF-16 unit.
  EXPECT_EQ(label_->text(), "***");
  field_->SetText("");
  EXPECT_TRUE(hint_->enabled());

  field_->SetInteractable(false);
  Tap({0, 0});
  EXPECT_FALSE(field_->isFocused());
  field_->SetInteractable(true);
  Tap({0, 0});
  EXPECT_TRUE(field_->isFocused());
  InputField::SubmitFocused();
  EXPECT_FALSE(field_->isFocused());
  // The refused tap never focused the field, so just the submit ended an edit.
  EXPECT_EQ(ends.size(), 1u);
}

}  // namespace
}  // namespace engine
