#include "features/account/scenes/login_assist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/popup_test_support.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/scenes/account_templates.h"

namespace gn {
namespace {

// The check while typing: the e-mail first (its hint shows while the password
// is still empty), then a password of 6 to 20 characters.
TEST(LoginAssistCheck, TheEntryIsValidWithAnAddressAndAPasswordOfSixToTwenty) {
  struct Case {
    const char* name;
    std::string email, password;
    int32_t hint;
    bool valid;
  };
  const std::string mail = "mina@example.com";
  const Case cases[] = {
      {"nothing", "", "", 0, false},
      {"no e-mail", "", "secret1", 0, false},
      {"no at sign", "mina.example.com", "", 111703002, false},
      {"no at sign, a password", "mina.example.com", "secret1", 111703002, false},
      {"no password", mail, "", 0, false},
      {"5 characters", mail, "abcde", 111703004, false},
      {"6 characters", mail, "abcdef", 0, true},
      {"20 characters", mail, std::string(20, 'a'), 0, true},
      {"21 characters", mail, std::string(21, 'a'), 111703004, false},
  };
  for (const Case& c : cases) {
    const LoginAssist::Check check = LoginAssist::CheckEntry(c.email, c.password);
    EXPECT_EQ(check.hint, c.hint) << c.name;
    EXPECT_EQ(check.valid, c.valid) << c.name;
  }
}

class LoginAssistTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterAccountTemplates();
  }
  void TearDown() override {
    LoginAssist::Close();
    PersistentUiTest::TearDown();
  }
};

// The popup: both captions, the password field limited to 20 and hidden as a
// password, one password rule shown, OK following the check; closing it
// answers false, and a second opening answers the first caller false.
TEST_F(LoginAssistTest, ThePopupFollowsTheCheckAndItsCloseAnswersFalse) {
  std::vector<int> answers;
  LoginAssist::OpenLogin(false, [&](bool ok) { answers.push_back(ok ? 11 : 10); });
  Frame(2);
  auto* popup = dynamic_cast<LoginPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->InputCount(), 2);
  EXPECT_EQ(popup->GetInputField(1)->characterLimit(), 20);
  EXPECT_EQ(popup->GetInputField(1)->contentType(), engine::InputContentType::Password);
  EXPECT_EQ(popup->headerEmail->text(), "110103001");
  EXPECT_EQ(popup->headerPassword->text(), "110103002");
  const int rules = popup->objPasswordKr->activeSelf() + popup->objPasswordEn->activeSelf() +
                    popup->objPasswordTw->activeSelf();
  EXPECT_EQ(rules, 1);
  EXPECT_FALSE(popup->BtnOkEnable());
  popup->GetInputField(0)->SetText("mina");
  Frame();
  EXPECT_EQ(popup->VerifyString(), "111703002");
  popup->GetInputField(0)->SetText("mina@example.com");
  popup->GetInputField(1)->SetText("abcde");
  Frame();
  EXPECT_EQ(popup->VerifyString(), "111703004");
  EXPECT_FALSE(popup->BtnOkEnable());
  popup->GetInputField(1)->SetText("abcdef");
  Frame();
  EXPECT_EQ(popup->VerifyString(), "");
  EXPECT_TRUE(popup->BtnOkEnable());

  LoginAssist::OpenAnotherLogin(true, [&](bool ok) { answers.push_back(ok ? 21 : 20); });
  EXPECT_EQ(answers, std::vector<int>{10});
  popup->btnX.button->onClick().Invoke();
  Frame(2);
  EXPECT_EQ(answers, (std::vector<int>{10, 20}));
  EXPECT_FALSE(LoginAssist::IsOpened());
}

}  // namespace
}  // namespace gn
