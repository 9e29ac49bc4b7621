/*
 * Tests the leave flow in two layers: the field checks as plain calls, then the popups driven by
 * typing and tapping against an in-process server. The fixture creates one player on the server
 * and mirrors its id, token and nickname in the client. A test then picks a member or guest
 * account, which has to happen before the flow opens. Outcomes are read from the caller's answer,
 * the server's record and the account stored on the client.
 */
#include "features/account/flows/leave_assist.h"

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
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/account/scenes/account_templates.h"

namespace gn {
namespace {

// The member's two fields: a difference is told before a length, both
// headers red. The guest's field refuses only the space itself.
TEST(LeaveCheck, TheMembersPasswordsAndTheGuestsNickname) {
  // An empty first field gives no hint although the two texts differ, yet OK stays off. "abc" with
  // "abcdef" is both short and different and must yield the code for the difference. Equal texts
  // fail at 5 and 21 characters and pass at 6.
  const struct {
    const char* name;
    std::string password, again;
    LeaveAssist::Check expected;
  } regular[] = {
      {"empty", "", "secret12", {0, false, false}},
      {"different", "secret12", "secret13", {111703003, true, false}},
      {"different and short", "abc", "abcdef", {111703003, true, false}},
      {"five twice", "abcde", "abcde", {111703004, true, false}},
      {"twenty-one twice", std::string(21, 'a'), std::string(21, 'a'), {111703004, true, false}},
      {"six twice", "abcdef", "abcdef", {0, false, true}},
  };
  for (const auto& c : regular) {
    const LeaveAssist::Check got = LeaveAssist::CheckRegular(c.password, c.again);
    EXPECT_EQ(got.hint, c.expected.hint) << c.name;
    EXPECT_EQ(got.red, c.expected.red) << c.name;
    EXPECT_EQ(got.valid, c.expected.valid) << c.name;
  }
  // One character and thirteen share a code, while "Mi na" has its own although its length of 5 is
  // fine.
  const struct {
    std::string text;
    int32_t hint;
    bool valid;
  } guest[] = {{"", 0, false}, {"M", 113303001, false}, {"Mi na", 113303002, false},
               {"Mi\tna", 0, true},  // other white space is left to the compare
               {std::string(13, 'a'), 113303001, false}, {"Mina", 0, true}};
  for (const auto& c : guest) {
    const LeaveAssist::Check got = LeaveAssist::CheckGuest(c.text);
    EXPECT_EQ(got.hint, c.hint) << c.text;
    EXPECT_EQ(got.valid, c.valid) << c.text;
  }
}

// Against the stand-in server: a member or a guest of record "Mina".
class LeaveTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Has to be in place before AsMember or AsGuest stores an account; TearDown takes it out again
    // with null.
    engine::CredentialStore::Install(std::make_unique<engine::RecordingCredentialStore>());
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterAccountTemplates();
    auto range = std::make_shared<InputCharRangeData>();
    range->code = 1;
    range->min = "20";
    range->max = "7E";
    // The table is opened before InputControl, and TearDown closes the two in the opposite order.
    Storage<int16_t, InputCharRangeData>::Open({range}, [](const InputCharRangeData& r) { return r.code; });
    InputControl::Open();
    // The row comes first because its id and token tie everything after it together: the server's
    // account, the client's requests and the local player.
    row_ = server_.State().CreatePlayer();
    server_.State().MakeAccount(row_.objectId, "Mina", 1);
    Client::SetUserObjectID(row_.objectId);
    Client::SetAccessToken(row_.accessToken);
    Player player = test::PlayerInDisplayLanguage();
    player.objectID = row_.objectId;
    // Must equal the name given to MakeAccount: the guest's text is compared on the client, before
    // the server is asked.
    player.nickname = "Mina";
    UserControl::Open(player);
  }
  void TearDown() override {
    // The flow goes first, then its popups, then the player state. This also runs after a flow
    // that has already completed, so Close must accept having nothing open.
    LeaveAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    UserControl::Close();
    engine::CredentialStore::Install(nullptr);
    InputControl::Close();
    Storage<int16_t, InputCharRangeData>::Close();
    CommandTest::TearDown();
  }
  void AsMember() {
    // Both sides get the same address and password, so a test can type "secret12" as the right one
    // and any other valid text as a wrong one.
    server_.State().ChangeCredential(row_.objectId, 1, "mina@example.com", "secret12");
    LoginControl::SetupAccount(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, "mina@example.com", "secret12", true);
    LoginControl::SetAuthObjectId(row_.objectId);
  }
  void AsGuest() {
    // A guest logs in with the id and password the server generated with the row, so nothing on
    // the server needs changing.
    LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, row_.userId, row_.localPassword, true);
    LoginControl::SetAuthObjectId(row_.objectId);
  }
  // The loop has no break, so the last match in the opened list wins. Pass the form as `except` to
  // wait for a notice above it. On a timeout the failure is recorded and null comes back, so
  // callers check the result.
  Popup* Newest(Popup* except = nullptr) {
    Popup* found = nullptr;
    EXPECT_TRUE(RunUntil([&] {
      for (Popup* p : Popup::Opened())
        if (p->IsOpened() && p != except) found = p;
      return found != nullptr;
    }));
    engine_->RunFrames(3);
    return found;
  }
  void Type(InputPopup* form, int index, const std::string& text) {
    form->GetInputField(index)->SetText(text);
    // Ending the edit is signalled by hand, with the text read back from the field, so listeners
    // get what the field kept rather than what was passed in.
    form->GetInputField(index)->onEndEdit().Invoke(form->GetInputField(index)->text());
    engine_->RunFrames(1);
  }
  // Taps the notice's OK and answers its message.
  std::string TapNotice(Popup* form) {
    Popup* notice = Newest(form);
    // A readable text makes the caller's comparison fail instead of crashing on a null popup.
    if (notice == nullptr || notice == form) return "no notice";
    // Copied before the tap, since OK may close the notice that owns the text.
    const std::string message(notice->messageText[0]->text());
    notice->btnOk.button->onClick().Invoke();
    engine_->RunFrames(3);
    return message;
  }

  // A copy held by the test, so its id can still be looked up after the server has deleted the
  // player.
  devserver::PlayerRow row_;
};

TEST_F(LeaveTest, AMemberReadsTheWarningThenAWrongPasswordReturnsToEmptyFieldsAndTheRightOneDeletes) {
  AsMember();
  // Empty means the flow has not answered yet, which a plain bool could not tell from false.
  std::optional<bool> answer;
  LeaveAssist::Open(true, [&](bool ok) { answer = ok; });
  auto* form = dynamic_cast<LeaveRegularPopup*>(Newest());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Step(), 1);
  EXPECT_TRUE(form->BtnOkEnable()) << "the warning's OK";
  EXPECT_FALSE(form->inputBase->activeSelf());
  EXPECT_EQ(form->email->text(), "mina@example.com");
  form->btnOk.button->onClick().Invoke();
  engine_->RunFrames(1);
  EXPECT_EQ(form->Step(), 2);
  EXPECT_TRUE(form->inputBase->activeSelf());
  EXPECT_FALSE(form->BtnOkEnable());
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(form->GetInputField(i)->contentType(), engine::InputContentType::Password);

  Type(form, 0, "secret12");
  Type(form, 1, "secret13");
  EXPECT_EQ(form->VerifyString(), "111703003");
  // The green channel separates the two colours: near 0 for red, 1 for white.
  EXPECT_LT(form->HeaderPassword()->color().g, 0.5f) << "red";
  EXPECT_LT(form->HeaderRetypePassword()->color().g, 0.5f) << "red";
  // After this line the pair is "secret12" and "secret99", still different; the next makes both
  // "secret99". That passes the local checks, so the refusal below has to come from the server.
  Type(form, 1, "secret99");
  Type(form, 0, "secret99");
  EXPECT_TRUE(form->BtnOkEnable());
  EXPECT_GT(form->HeaderPassword()->color().g, 0.9f) << "white again";
  form->btnOk.button->onClick().Invoke();
  EXPECT_EQ(TapNotice(form), "112103001");
  EXPECT_EQ(form->Step(), 2);
  EXPECT_EQ(form->GetInputString(0), "");
  EXPECT_EQ(form->GetInputString(1), "");
  // The entry contents must be back in view, so the player can try again in the same popup.
  EXPECT_FALSE(QuarnExtension::IsHideTransform(form->contentsBase->transform()));
  EXPECT_FALSE(answer.has_value());
  ASSERT_TRUE(server_.State().Find(row_.objectId));

  Type(form, 0, "secret12");
  Type(form, 1, "secret12");
  form->btnOk.button->onClick().Invoke();
  EXPECT_EQ(TapNotice(form), "112003001");
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(answer, true);
  // Success has to clear both sides: the server's record, then the stored account, its id and the
  // player state on the client.
  EXPECT_FALSE(server_.State().Find(row_.objectId));
  EXPECT_FALSE(LoginControl::IsAccountExists());
  EXPECT_EQ(LoginControl::AuthObjectId(), 0);
  EXPECT_FALSE(UserControl::IsOpened());
  engine_->RunFrames(10);  // the spinner fades out
  EXPECT_FALSE(LoadingIndicator::IsActive());
}

TEST_F(LeaveTest, CancelOrXAtAnyStepAnswersFalseAndDeletesNothing) {
  AsMember();
  // Step 1 is left with Cancel and step 2 with the back key. The second pass reuses the same
  // account, so it also shows that a cancelled flow can be opened again.
  for (int step : {1, 2}) {
    std::optional<bool> answer;
    LeaveAssist::Open(true, [&](bool ok) { answer = ok; });
    auto* form = dynamic_cast<LeaveRegularPopup*>(Newest());
    ASSERT_NE(form, nullptr);
    if (step == 2) form->btnOk.button->onClick().Invoke();
    engine_->RunFrames(1);
    ASSERT_EQ(form->Step(), step);
    if (step == 1)
      form->btnCancel.button->onClick().Invoke();
    else
      form->OnBack();
    // Waiting here also keeps `answer` alive until the callback has written to it, as each pass
    // has its own.
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); })) << step;
    EXPECT_EQ(answer, false) << step;
  }
  EXPECT_TRUE(server_.State().Find(row_.objectId));
  EXPECT_TRUE(LoginControl::IsAccountExists());
}

TEST_F(LeaveTest, AGuestMustTypeTheExactNicknameBeforeAnythingIsSent) {
  AsGuest();
  std::optional<bool> answer;
  LeaveAssist::Open(false, [&](bool ok) { answer = ok; });
  auto* form = dynamic_cast<InputPopup*>(Newest());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetInputField(0)->characterLimit(), 12);
  // Counted once the popup is up, so requests made while opening do not blur the comparison.
  const size_t posts = posted_.size();
  // Four letters without a space pass CheckGuest, so OK is enabled; the letter case is judged only
  // after the tap.
  Type(form, 0, "mina");
  ASSERT_TRUE(form->BtnOkEnable());
  form->btnOk.button->onClick().Invoke();
  EXPECT_EQ(TapNotice(form), "112303001");
  EXPECT_EQ(posted_.size(), posts) << "no request for another letter case";
  EXPECT_EQ(form->GetInputString(0), "");
  EXPECT_FALSE(answer.has_value());

  Type(form, 0, "Mina");
  form->btnOk.button->onClick().Invoke();
  EXPECT_EQ(TapNotice(form), "112003001");
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(answer, true);
  EXPECT_FALSE(server_.State().Find(row_.objectId));
  EXPECT_FALSE(LoginControl::IsAccountExists());
}

// A code the form does not list brings the entry step back with both fields
// empty and the indicator off; nothing is deleted and the caller waits.
TEST_F(LeaveTest, ACodeTheFormDoesNotListShowsTheEntryAgain) {
  AsMember();
  // The password typed below is correct, so this forced code is the sole reason the deletion
  // fails.
  Serve("Account", "leave", -1000);
  std::optional<bool> answer;
  LeaveAssist::Open(true, [&](bool ok) { answer = ok; });
  auto* form = dynamic_cast<LeaveRegularPopup*>(Newest());
  ASSERT_NE(form, nullptr);
  form->btnOk.button->onClick().Invoke();
  engine_->RunFrames(1);
  Type(form, 0, "secret12");
  Type(form, 1, "secret12");
  ASSERT_TRUE(form->BtnOkEnable());
  form->btnOk.button->onClick().Invoke();
  // No notice is tapped in this case, so the test waits for the requests to finish and then gives
  // the indicator frames to fade.
  ASSERT_TRUE(Idle());
  engine_->RunFrames(10);
  EXPECT_EQ(form->Step(), 2);
  EXPECT_EQ(form->GetInputString(0), "");
  EXPECT_EQ(form->GetInputString(1), "");
  EXPECT_FALSE(QuarnExtension::IsHideTransform(form->contentsBase->transform()));
  EXPECT_FALSE(LoadingIndicator::IsActive());
  EXPECT_FALSE(answer.has_value());
  EXPECT_TRUE(server_.State().Find(row_.objectId));
  EXPECT_TRUE(LoginControl::IsAccountExists());
  // Closing a running flow answers its caller at once: no frame runs before the check.
  LeaveAssist::Close();
  EXPECT_EQ(answer, false);
}

}  // namespace
}  // namespace gn
