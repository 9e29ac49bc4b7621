/*
 * Tests the password form at two levels: CheckEntry alone against a table of entries, then the
 * whole flow through popups, button clicks and the test server. The fixture gives server and
 * client the same starting password, so a test can tell which side changed and when. Type and
 * Notice drive the popups by running frames, since their effects arrive over later frames. After a
 * step the flow tests compare the form, the stored credential and the server's own record.
 */
#include "features/account/flows/change_password_assist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "client/command/command_test_support.h"
#include "devserver/player_state.h"
#include "data/storage/storage.h"
#include "engine/services/credential_store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/login/login_control.h"
#include "features/account/player/input_control.h"
#include "features/account/scenes/account_templates.h"

namespace gn {
namespace {

// The check in its order: the current password's length first, then the new
// password's, then the repetition; each names the headers it paints red.
TEST(ChangePasswordCheck, TheOrderOfTheRulesAndTheirRedHeaders) {
  using C = ChangePasswordAssist::Check;
  // name is printed with a failed expectation, which tells the rows apart.
  struct Case {
    const char* name;
    std::string current, fresh, again;
    C expected;
  };
  // Six characters is the shortest accepted length here: "abcde" fails and these two pass. The 21
  // characters used below are one over the limit of 20.
  const std::string six = "abcdef", other = "ghijkl";
  // Rows with several broken rules show the order. In the second one the three entries are too
  // short and "y" differs from "x", yet just the current password's hint and header are expected.
  // Rows that stop at an empty entry expect no hint and no red, but still not valid.
  const Case cases[] = {
      {"nothing", "", "", "", {0, false, false, false, false}},
      {"current too short, before the rest", "abcde", "x", "y", {111703005, true, false, false, false}},
      {"current too long", std::string(21, 'a'), six, six, {111703005, true, false, false, false}},
      {"no new one", six, "", "", {0, false, false, false, false}},
      {"new one too short", six, "abc", "abc", {111703007, false, true, false, false}},
      {"no repetition", six, other, "", {0, false, false, false, false}},
      {"repetition differs", six, other, "ghijkm", {111703006, false, true, true, false}},
      {"valid", six, other, other, {0, false, false, false, true}},
  };
  for (const Case& c : cases) {
    const C got = ChangePasswordAssist::CheckEntry(c.current, c.fresh, c.again);
    EXPECT_EQ(got.hint, c.expected.hint) << c.name;
    EXPECT_EQ(got.redPassword, c.expected.redPassword) << c.name;
    EXPECT_EQ(got.redNewPassword, c.expected.redNewPassword) << c.name;
    EXPECT_EQ(got.redRetypePassword, c.expected.redRetypePassword) << c.name;
    EXPECT_EQ(got.valid, c.expected.valid) << c.name;
  }
}

// Against the stand-in server with a member row: the form paints and
// enables as typed; a wrong current password shows its notice and the form
// again with the current field emptied and the credential kept; the right
// one changes the stored credential only then.
class ChangePasswordTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    auto store = std::make_unique<engine::RecordingCredentialStore>();
    // Install takes ownership of the store; this raw pointer is kept for reading its entries and
    // must not be used once TearDown has installed nullptr.
    credentials_ = store.get();
    engine::CredentialStore::Install(std::move(store));
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterAccountTemplates();
    // The input ranges: printable ASCII without the space.
    auto range = std::make_shared<InputCharRangeData>();
    range->code = 1;
    // The bounds are hexadecimal text: 21 is '!' and 7E is '~'. The passwords typed in these tests
    // lie inside them, so the filter leaves them as they are.
    range->min = "21";
    range->max = "7E";
    Storage<int16_t, InputCharRangeData>::Open({range}, [](const InputCharRangeData& r) { return r.code; });
    InputControl::Open();
    member_ = server_.State().CreatePlayer();
    // This password and the one given to SetupAccount below have to match, so that the tests start
    // with server and client in agreement.
    server_.State().ChangeCredential(member_.objectId, 1, "mina@example.com", "secret12");
    Client::SetUserObjectID(member_.objectId);
    Client::SetAccessToken(member_.accessToken);
    LoginControl::SetupAccount(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, "mina@example.com", "secret12", true);
    LoginControl::SetAuthObjectId(member_.objectId);
  }
  void TearDown() override {
    // Ends a flow that a test left running before the popups are purged, so the assist's static
    // state does not reach the next test.
    ChangePasswordAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    engine::CredentialStore::Install(nullptr);
    InputControl::Close();
    Storage<int16_t, InputCharRangeData>::Close();
    CommandTest::TearDown();
  }
  // Waits for an opened popup that is not the form, as the form may be in the list too. If none
  // turns up, the expectation fails and null comes back, which the callers assert on. With several
  // candidates the last one listed wins.
  Popup* Notice() {
    Popup* notice = nullptr;
    EXPECT_TRUE(RunUntil([&] {
      for (Popup* p : Popup::Opened())
        if (p->IsOpened() && dynamic_cast<ChangePasswordPopup*>(p) == nullptr) notice = p;
      return notice != nullptr;
    }));
    engine_->RunFrames(3);
    return notice;
  }
  // Runs a frame after filling the fields, so callers read the form after its check has seen the
  // new texts.
  void Type(ChangePasswordPopup* form, const std::string& a, const std::string& b, const std::string& c) {
    const std::string texts[] = {a, b, c};
    for (int i = 0; i < 3; ++i) form->GetInputField(i)->SetText(texts[i]);
    engine_->RunFrames(1);
  }

  engine::RecordingCredentialStore* credentials_ = nullptr;
  // A copy of the row: whether the password changed has to be asked of the server through
  // CheckCredential, not read here.
  devserver::PlayerRow member_;
};

TEST_F(ChangePasswordTest, AWrongCurrentPasswordIsToldAndTheRightOneChangesTheCredential) {
  // Ints rather than bools, so the answers compare with {1} or {0}. An empty vector means the
  // caller has not been answered yet.
  std::vector<int> answers;
  ChangePasswordAssist::Open([&](bool ok) { answers.push_back(ok); });
  engine_->RunFrames(4);
  ChangePasswordPopup* form = nullptr;
  for (Popup* p : Popup::Opened())
    if (auto* f = dynamic_cast<ChangePasswordPopup*>(p); f && f->IsOpened()) form = f;
  ASSERT_NE(form, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(form->GetInputField(i)->contentType(), engine::InputContentType::Password);
    EXPECT_EQ(form->GetInputField(i)->characterLimit(), 20);
  }
  // Equal lengths with a different last character, so the length rules pass and the comparison
  // rule is the one that speaks.
  Type(form, "secret12", "newpass1", "newpass2");
  EXPECT_EQ(form->VerifyString(), "111703006");
  EXPECT_EQ(form->HeaderNewPassword()->color().g, form->HeaderRetypePassword()->color().g);
  // Red has a green part of 0.25 and white one of 1, so the bounds 0.5 and 0.9 tell them apart.
  EXPECT_LT(form->HeaderNewPassword()->color().g, 0.5f) << "red";
  EXPECT_GT(form->HeaderPassword()->color().g, 0.9f) << "white";
  EXPECT_FALSE(form->BtnOkEnable());

  // Seven characters satisfy the form, which checks lengths and not the real password; that this
  // one is wrong comes out at the server.
  Type(form, "wrong12", "newpass1", "newpass1");
  EXPECT_TRUE(form->BtnOkEnable());
  EXPECT_GT(form->HeaderNewPassword()->color().g, 0.9f) << "white again";
  form->btnOk.button->onClick().Invoke();
  Popup* notice = Notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->messageText[0]->text(), "111503001");
  // Dismissing the notice is what brings the form back. The new password is still in its field and
  // just the current one is emptied.
  notice->btnOk.button->onClick().Invoke();
  engine_->RunFrames(2);
  EXPECT_EQ(form->GetInputString(0), "");
  EXPECT_EQ(form->GetInputString(1), "newpass1");
  EXPECT_EQ(credentials_->entries.at("675tgh"), "secret12");
  EXPECT_TRUE(server_.State().CheckCredential(member_.objectId, "secret12"));

  Type(form, "secret12", "newpass1", "newpass1");
  form->btnOk.button->onClick().Invoke();
  notice = Notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->messageText[0]->text(), "111403001");
  // The caller is answered after this click and not on the server's yes: dismissing the notice
  // confirms the form, and the form's closing reports true.
  notice->btnOk.button->onClick().Invoke();
  EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_EQ(credentials_->entries.at("675tgh"), "newpass1");
  EXPECT_TRUE(server_.State().CheckCredential(member_.objectId, "newpass1"));
  EXPECT_FALSE(LoadingIndicator::IsActive());
}

// A code the form does not list (-1000: no authentication object id is
// stored, so nothing is sent) brings the form back with the indicator off
// and the credential kept.
TEST_F(ChangePasswordTest, ACodeTheFormDoesNotListShowsTheFormAgain) {
  // Replaces the id that SetUp stored, before the form is opened.
  LoginControl::SetAuthObjectId(0);
  std::vector<int> answers;
  ChangePasswordAssist::Open([&](bool ok) { answers.push_back(ok); });
  engine_->RunFrames(4);
  ChangePasswordPopup* form = nullptr;
  for (Popup* p : Popup::Opened())
    if (auto* f = dynamic_cast<ChangePasswordPopup*>(p); f && f->IsOpened()) form = f;
  ASSERT_NE(form, nullptr);
  Type(form, "secret12", "newpass1", "newpass1");
  ASSERT_TRUE(form->BtnOkEnable());
  form->btnOk.button->onClick().Invoke();
  engine_->RunFrames(3);
  // IsOpened alone does not show that the form is visible, since a hidden popup can still count as
  // opened; the transform is checked as well.
  EXPECT_TRUE(form->IsOpened());
  EXPECT_FALSE(QuarnExtension::IsHideTransform(form->contentsBase->transform())) << "shown again";
  EXPECT_FALSE(LoadingIndicator::IsActive());
  // The flow is still running here, so the caller has heard nothing. Close below then gives the
  // single false.
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(LoginControl::LoginAccessToken(), "secret12");
  EXPECT_TRUE(server_.State().CheckCredential(member_.objectId, "secret12"));
  ChangePasswordAssist::Close();
  EXPECT_EQ(answers, std::vector<int>{0});
}

}  // namespace
}  // namespace gn
