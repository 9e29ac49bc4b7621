/*
 * Drives the birth-date flow through its real popup: each test opens it, steps frames until the
 * popup has focus, types into the field and invokes the button handlers directly. Answers are
 * collected in a vector, so the tests check how often and in what order callbacks run as well as
 * their values.
 */
#include "features/account/scenes/date_of_birth_assist.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ui/popup_test_support.h"
#include "engine/ui/selectable.h"
#include "engine/ui/input_field.h"
#include "features/account/scenes/account_templates.h"

namespace gn {
namespace {

// The flow is reached through static calls, so TearDown closes it while the UI still stands; one
// left open would carry over into the next test.
class DateOfBirthAssistTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterAccountTemplates();
  }
  void TearDown() override {
    DateOfBirthAssist::Close();
    PersistentUiTest::TearDown();
  }
  // Null when the focused popup is of another type, such as the notice over the entry.
  DateOfBirthPopup* Shown() {
    Frame(2);
    return dynamic_cast<DateOfBirthPopup*>(Popup::Focused());
  }
  static void TapOk(Popup* popup) { popup->btnOk.button->onClick().Invoke(); }
  void Type(DateOfBirthPopup* popup, const char* text) {
    popup->Input()->SetText(text);
    Frame();
  }
};

// OK needs more than 7 characters; a refused date shows its notice and then
// the entry again, empty; an accepted one completes with true.
TEST_F(DateOfBirthAssistTest, ARefusedDateAsksAgainAndAnAcceptedOneCompletes) {
  std::vector<bool> answers;
  DateOfBirthAssist::Open([&](bool ok) { answers.push_back(ok); });
  DateOfBirthPopup* popup = Shown();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->BtnOkEnable());
  Type(popup, "1990010");
  EXPECT_FALSE(popup->BtnOkEnable()) << "7 characters";
  // In turn: the year 1899, a date in the future, month 13, and eight characters that are no date.
  // All are long enough to enable OK, so the refusal comes after the tap.
  for (const char* refused : {"18991231", "29991231", "19901301", "1990-1-1"}) {
    Type(popup, refused);
    EXPECT_TRUE(popup->BtnOkEnable()) << refused;
    TapOk(popup);
    Frame(2);
    Popup* notice = Popup::Focused();
    ASSERT_NE(notice, nullptr) << refused;
    ASSERT_NE(notice, popup) << refused << ": the notice over the hidden entry";
    EXPECT_TRUE(popup->IsOpened()) << refused;
    TapOk(notice);
    Frame(2);
    EXPECT_FALSE(notice->IsOpened()) << refused;
    EXPECT_TRUE(popup->IsOpened()) << refused;
    EXPECT_EQ(popup->InputString(), "") << refused;
    EXPECT_FALSE(popup->BtnOkEnable()) << refused;
  }
  EXPECT_TRUE(answers.empty());
  Type(popup, "19000101");
  TapOk(popup);
  Frame(2);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(DateOfBirthAssist::IsOpened());
}

// Cancel completes with false; a second opening answers the first caller
// false and goes on for the second.
TEST_F(DateOfBirthAssistTest, CancelAndASecondOpeningEachAnswerFalse) {
  // The tens digit names the caller and the last digit its answer: 10 is the first caller's false,
  // 21 would be the second's true.
  std::vector<int> answers;
  DateOfBirthAssist::Open([&](bool ok) { answers.push_back(ok ? 11 : 10); });
  ASSERT_NE(Shown(), nullptr);
  DateOfBirthAssist::Open([&](bool ok) { answers.push_back(ok ? 21 : 20); });
  DateOfBirthPopup* popup = Shown();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(answers, std::vector<int>{10});
  popup->btnCancel.button->onClick().Invoke();
  Frame(2);
  EXPECT_EQ(answers, (std::vector<int>{10, 20}));
  EXPECT_FALSE(DateOfBirthAssist::IsOpened());
}

}  // namespace
}  // namespace gn
