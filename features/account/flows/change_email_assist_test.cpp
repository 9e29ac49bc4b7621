#include "features/account/flows/change_email_assist.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "client/command/command_test_support.h"
#include "data/storage/storage.h"
#include "devserver/player_state.h"
#include "engine/services/credential_store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/login/login_control.h"
#include "features/account/player/input_control.h"
#include "features/account/scenes/account_templates.h"

namespace gn {
namespace {

// The address first (its header red), then the password's length (its
// header red); markup in the address fails the address test.
TEST(ChangeEmailCheck, TheAddressThenThePasswordEachWithItsRedHeader) {
  using C = ChangeEmailAssist::Check;
  const std::string mail = "mina@example.com";
  const struct {
    const char* name;
    std::string email, password;
    C expected;
  } cases[] = {
      {"nothing", "", "secret12", {0, false, false, false}},
      {"no at sign", "mina.example.com", "", {111703002, true, false, false}},
      {"markup", "<b>mina</b>@example.com", "secret12", {111703002, true, false, false}},
      {"no password", mail, "", {0, false, false, false}},
      {"five", mail, "abcde", {111703004, false, true, false}},
      {"twenty-one", mail, std::string(21, 'a'), {111703004, false, true, false}},
      {"valid", mail, "secret12", {0, false, false, true}},
  };
  for (const auto& c : cases) {
    const C got = ChangeEmailAssist::CheckEntry(c.email, c.password);
    EXPECT_EQ(got.hint, c.expected.hint) << c.name;
    EXPECT_EQ(got.redNewEmail, c.expected.redNewEmail) << c.name;
    EXPECT_EQ(got.redPassword, c.expected.redPassword) << c.name;
    EXPECT_EQ(got.valid, c.expected.valid) << c.name;
  }
}

// Against the stand-in server: an address in use and a wrong password each
// show their notice and the form again with the password emptied and the
// stored account unchanged; then the change stores the new address and keeps
// the password.
class ChangeEmailTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    engine::CredentialStore::Install(std::make_unique<engine::RecordingCredentialStore>());
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterAccountTemplates();
    auto range = std::make_shared<InputCharRangeData>();
    range->code = 1;
    range->min = "21";
    range->max = "7E";
    Storage<int16_t, InputCharRangeData>::Open({range}, [](const InputCharRangeData& r) { return r.code; });
    InputControl::Open();
    member_ = server_.State().CreatePlayer();
    server_.State().ChangeCredential(member_.objectId, 1, "mina@example.com", "secret12");
    const devserver::PlayerRow other = server_.State().CreatePlayer();
    server_.State().ChangeCredential(other.objectId, 1, "taken@example.com", "otherpass");
    Client::SetUserObjectID(member_.objectId);
    Client::SetAccessToken(member_.accessToken);
    LoginControl::SetupAccount(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, "mina@example.com", "secret12", true);
    LoginControl::SetAuthObjectId(member_.objectId);
  }
  void TearDown() override {
    ChangeEmailAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    engine::CredentialStore::Install(nullptr);
    InputControl::Close();
    Storage<int16_t, InputCharRangeData>::Close();
    CommandTest::TearDown();
  }
  devserver::PlayerRow member_;
};

TEST_F(ChangeEmailTest, RefusalsKeepTheAccountAndTheChangeStoresTheNewAddress) {
  std::optional<bool> answer;
  ChangeEmailAssist::Open([&](bool ok) { answer = ok; });
  engine_->RunFrames(4);
  auto* form = dynamic_cast<ChangeEmailPopup*>(Popup::Focused());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->email->text(), "mina@example.com");
  EXPECT_EQ(form->GetInputField(1)->contentType(), engine::InputContentType::Password);
  const struct {
    std::string email, password, message;
  } steps[] = {{"taken@example.com", "secret12", "taken@example.com 111203002"},
               {"hana@example.com", "wrong123", "111203001"},
               {"hana@example.com", "secret12", "111103001"}};
  for (const auto& step : steps) {
    form->GetInputField(0)->SetText(step.email);
    form->GetInputField(1)->SetText(step.password);
    engine_->RunFrames(1);
    ASSERT_TRUE(form->BtnOkEnable()) << step.message;
    form->btnOk.button->onClick().Invoke();
    Popup* notice = nullptr;
    ASSERT_TRUE(RunUntil([&] {
      for (Popup* p : Popup::Opened())
        if (p->IsOpened() && p != form) notice = p;
      return notice != nullptr;
    })) << step.message;
    engine_->RunFrames(3);
    EXPECT_EQ(notice->messageText[0]->text(), step.message);
    notice->btnOk.button->onClick().Invoke();
    engine_->RunFrames(2);
    if (step.message == "111103001") break;
    EXPECT_EQ(form->GetInputString(1), "") << step.message;
    EXPECT_EQ(LoginControl::AccountCode(), "mina@example.com") << step.message;
  }
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(answer, true);
  EXPECT_EQ(LoginControl::AccountCode(), "hana@example.com");
  EXPECT_EQ(LoginControl::LoginAccessToken(), "secret12");
  EXPECT_EQ(server_.State().Find(member_.objectId)->userId, "hana@example.com");
  EXPECT_TRUE(server_.State().CheckCredential(member_.objectId, "secret12"));
}

// A code the form does not list (-1000: no authentication object id is
// stored, so nothing is sent) brings the form back with the indicator off.
TEST_F(ChangeEmailTest, ACodeTheFormDoesNotListShowsTheFormAgain) {
  LoginControl::SetAuthObjectId(0);
  std::optional<bool> answer;
  ChangeEmailAssist::Open([&](bool ok) { answer = ok; });
  engine_->RunFrames(4);
  auto* form = dynamic_cast<ChangeEmailPopup*>(Popup::Focused());
  ASSERT_NE(form, nullptr);
  form->GetInputField(0)->SetText("hana@example.com");
  form->GetInputField(1)->SetText("secret12");
  engine_->RunFrames(1);
  ASSERT_TRUE(form->BtnOkEnable());
  form->btnOk.button->onClick().Invoke();
  engine_->RunFrames(3);
  EXPECT_TRUE(form->IsOpened());
  EXPECT_FALSE(QuarnExtension::IsHideTransform(form->contentsBase->transform())) << "shown again";
  EXPECT_FALSE(LoadingIndicator::IsActive());
  EXPECT_EQ(form->GetInputString(1), "");
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(LoginControl::AccountCode(), "mina@example.com");
  EXPECT_EQ(server_.State().Find(member_.objectId)->userId, "mina@example.com");
  ChangeEmailAssist::Close();
  EXPECT_EQ(answer, false);
}

}  // namespace
}  // namespace gn
