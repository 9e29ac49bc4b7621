#include "features/account/flows/sign_up_assist.h"

#include <gtest/gtest.h>

#include "features/reward/provide_control.h"
#include "features/reward/reward_popup.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "client/command/command_test_support.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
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

// The check while typing, in its order: the address first (its hint shows
// whatever the passwords hold), then a difference of the passwords before
// their length.
TEST(SignUpCheck, TheAddressThenTheDifferenceThenTheLength) {
  struct Case {
    const char* name;
    std::string email, password, again;
    int32_t hint;
    bool valid;
  };
  const std::string mail = "mina@example.com";
  const Case cases[] = {
      {"nothing", "", "", "", 0, false},
      {"no address, passwords", "", "secret1", "secret1", 0, false},
      {"no at sign", "mina.example.com", "", "", 111703002, false},
      {"no at sign, passwords", "mina.example.com", "secret1", "secret1", 111703002, false},
      {"one password", mail, "secret1", "", 0, false},
      {"five characters twice", mail, "abcde", "abcde", 111703004, false},
      {"two different six-character passwords", mail, "abcdef", "abcdeg", 111703003, false},
      {"different and short", mail, "abc", "abcdef", 111703003, false},
      {"six twice", mail, "abcdef", "abcdef", 0, true},
      {"twenty twice", mail, std::string(20, 'a'), std::string(20, 'a'), 0, true},
      {"twenty-one twice", mail, std::string(21, 'a'), std::string(21, 'a'), 111703004, false},
  };
  for (const Case& c : cases) {
    const SignUpAssist::Check check = SignUpAssist::CheckEntry(c.email, c.password, c.again);
    EXPECT_EQ(check.hint, c.hint) << c.name;
    EXPECT_EQ(check.valid, c.valid) << c.name;
  }
}

// The flow against the stand-in server on loopback, with a real guest.
class SignUpTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ProvideControl::Open();  // reward delivery is open while a player is, as in the game
    RegisterRewardPopupTemplate();
    auto store = std::make_unique<engine::RecordingCredentialStore>();
    credentials_ = store.get();
    engine::CredentialStore::Install(std::move(store));
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterAccountTemplates();
    // The input ranges: printable ASCII without the space.
    auto range = std::make_shared<InputCharRangeData>();
    range->code = 1;
    range->min = "21";
    range->max = "7E";
    Storage<int16_t, InputCharRangeData>::Open({range}, [](const InputCharRangeData& r) { return r.code; });
    InputControl::Open();
    guest_ = server_.State().CreatePlayer();
    Client::SetUserObjectID(guest_.objectId);
    Client::SetAccessToken(guest_.accessToken);
    LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, guest_.userId, guest_.localPassword, true);
    LoginControl::SetAuthObjectId(guest_.objectId);
  }
  void TearDown() override {
    ProvideControl::Close();
    SignUpAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    engine::CredentialStore::Install(nullptr);
    InputControl::Close();
    Storage<int16_t, InputCharRangeData>::Close();
    CommandTest::TearDown();
  }

  // The open popup of a kind, the newest first.
  template <class P = Popup>
  P* OpenPopup() {
    const std::vector<Popup*> opened = Popup::Opened();
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if (auto* p = dynamic_cast<P*>(*it); p != nullptr && p->IsOpened()) return p;
    return nullptr;
  }
  // Runs frames until a notice (not the form) is open; answers its first message line.
  std::string NoticeMessage() {
    Popup* notice = nullptr;
    EXPECT_TRUE(RunUntil([&] {
      for (Popup* p : Popup::Opened())
        if (p->IsOpened() && dynamic_cast<SignUpPopup*>(p) == nullptr) notice = p;
      return notice != nullptr;
    }));
    engine_->RunFrames(3);  // built
    return notice && !notice->messageText.empty() ? std::string(notice->messageText[0]->text()) : std::string();
  }
  void TapNoticeOk() {
    for (Popup* p : Popup::Opened())
      if (p->IsOpened() && dynamic_cast<SignUpPopup*>(p) == nullptr) return p->btnOk.button->onClick().Invoke();
    ADD_FAILURE() << "no notice open";
  }
  SignUpPopup* OpenForm(std::vector<int>& answers) {
    SignUpAssist::Open([&answers](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(RunUntil([&] { return OpenPopup<SignUpPopup>() != nullptr; }));
    engine_->RunFrames(3);  // built
    return OpenPopup<SignUpPopup>();
  }
  void Type(SignUpPopup* popup, const std::string& email, const std::string& password, const std::string& again) {
    const std::string texts[] = {email, password, again};
    for (int i = 0; i < 3; ++i) {
      popup->GetInputField(i)->SetText(texts[i]);
      popup->GetInputField(i)->onEndEdit().Invoke(popup->GetInputField(i)->text());
    }
    engine_->RunFrames(1);
  }
  void Confirm(SignUpPopup* popup) {
    popup->btnNext.button->onClick().Invoke();
    ASSERT_EQ(popup->State(), SignUpPopup::STATE::Step3);
    popup->yes.button->onClick().Invoke();
  }
  int64_t FreeDiamonds() { return devserver::Wallet(server_.State().db()).Get(guest_.objectId, "freeDiamond"); }

  engine::RecordingCredentialStore* credentials_ = nullptr;
  devserver::PlayerRow guest_;
};

TEST_F(SignUpTest, AMemberSeesOnlyTheAlreadyAMemberNotice) {
  LoginControl::SetupAccount(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, "mina@example.com", "secret12", true);
  std::vector<int> answers;
  SignUpAssist::Open([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(NoticeMessage(), "112403001");
  EXPECT_EQ(OpenPopup<SignUpPopup>(), nullptr);
  TapNoticeOk();
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_FALSE(SignUpAssist::IsOpened());
  EXPECT_TRUE(posted_.empty());
}

// The form opens on the entry step, masks and limits both passwords, keeps
// Next off until the entry is valid, shows the typed address on the
// confirmation, and a sign-up goes through to the done notice and the reward
// popup; the stored account is the member's only after the server's yes.
TEST_F(SignUpTest, AGuestSignsUpAndGetsTheDoneNoticeThenTheRewardPopup) {
  std::vector<int> answers;
  SignUpPopup* popup = OpenForm(answers);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->State(), SignUpPopup::STATE::Step2);
  EXPECT_FALSE(popup->descriptionBase->activeSelf());
  EXPECT_FALSE(popup->confirmBase->activeSelf());
  EXPECT_EQ(popup->HeaderRetypePassword()->text(), "110503004");
  EXPECT_EQ(popup->GetInputField(0)->characterLimit(), 0);
  for (int i : {1, 2}) {
    EXPECT_EQ(popup->GetInputField(i)->characterLimit(), 20);
    EXPECT_EQ(popup->GetInputField(i)->contentType(), engine::InputContentType::Password);
  }
  EXPECT_FALSE(popup->BtnNext().Interactable());
  Type(popup, "mina@example.com", "abcde", "abcde");
  EXPECT_EQ(popup->VerifyString(), "111703004");
  EXPECT_FALSE(popup->BtnNext().Interactable());
  popup->btnNext.button->onClick().Invoke();
  EXPECT_EQ(popup->State(), SignUpPopup::STATE::Step2) << "Next is off";
  Type(popup, "mina@example.com", "secret12", "secret12");
  EXPECT_EQ(popup->VerifyString(), "");
  EXPECT_TRUE(popup->BtnNext().Interactable());
  popup->btnNext.button->onClick().Invoke();
  EXPECT_EQ(popup->emailText->text(), "mina@example.com");
  // The back key on the confirmation goes back to the entry with the text kept.
  popup->OnBack();
  EXPECT_EQ(popup->State(), SignUpPopup::STATE::Step2);
  EXPECT_EQ(popup->GetInputString(1), "secret12");
  EXPECT_EQ(LoginControl::Provider(), AuthProvider::GUEST);

  Confirm(popup);
  EXPECT_EQ(NoticeMessage(), "110703001");
  EXPECT_EQ(LoginControl::Provider(), AuthProvider::MEMBERSHIP);
  EXPECT_EQ(LoginControl::AccountCode(), "mina@example.com");
  EXPECT_EQ(LoginControl::LoginAccessToken(), "secret12");
  EXPECT_EQ(FreeDiamonds(), 50);
  TapNoticeOk();
  EXPECT_EQ(NoticeMessage(), "15");  // the reward popup
  EXPECT_TRUE(answers.empty());
  TapNoticeOk();
  EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_FALSE(LoadingIndicator::IsActive());
}

TEST_F(SignUpTest, ASignUpThatGrantsNothingStillEndsOk) {
  server_.State().MarkSignUpGranted(guest_.objectId);
  std::vector<int> answers;
  SignUpPopup* popup = OpenForm(answers);
  ASSERT_NE(popup, nullptr);
  Type(popup, "mina@example.com", "secret12", "secret12");
  Confirm(popup);
  EXPECT_EQ(NoticeMessage(), "110703001");
  TapNoticeOk();
  // Nothing was granted: the reward chain shows no popup and ends at once.
  EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_EQ(FreeDiamonds(), 0);
}

// Each refusal shows its notice and goes back to the entry step with the
// typed text kept, the indicator off and the stored account unchanged; a
// code the form does not list does the same without a notice.
TEST_F(SignUpTest, RefusalsShowTheirNoticeAndTheEntryAgain) {
  const devserver::PlayerRow other = server_.State().CreatePlayer();
  server_.State().ChangeCredential(other.objectId, 1, "used@example.com", "secret12");
  struct Case {
    const char* name;
    std::string email;
    std::optional<int32_t> served;  // a fixed answer in place of the server's row
    bool wrongCredential = false;
    std::string message;            // empty: no notice
  } cases[] = {
      // The server's own rows first; the fixed answers replace its row.
      {"address used", "used@example.com", std::nullopt, false, "used@example.com 111203002"},
      {"current credential refused", "mina@example.com", std::nullopt, true, "111703002"},
      {"address refused", "mina@example.com", -3008, false, "110803001"},
      {"a code the form does not list", "mina@example.com", -1000, false, ""},
  };
  for (const Case& c : cases) {
    if (c.served) Serve("Account", "changeAuthentication", *c.served);
    LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, guest_.userId,
                               c.wrongCredential ? "not-it" : guest_.localPassword, true);
    std::vector<int> answers;
    SignUpPopup* popup = OpenForm(answers);
    ASSERT_NE(popup, nullptr) << c.name;
    Type(popup, c.email, "secret12", "secret12");
    const size_t before = posted_.size();
    Confirm(popup);
    if (!c.message.empty()) {
      EXPECT_EQ(NoticeMessage(), c.message) << c.name;
      TapNoticeOk();
    } else {
      EXPECT_TRUE(RunUntil([&] { return popup->State() == SignUpPopup::STATE::Step2; })) << c.name;
    }
    engine_->RunFrames(2);
    EXPECT_GT(posted_.size(), before) << c.name;
    EXPECT_EQ(popup->State(), SignUpPopup::STATE::Step2) << c.name;
    EXPECT_EQ(popup->GetInputString(0), c.email) << c.name;
    EXPECT_EQ(popup->GetInputString(2), "secret12") << c.name;
    EXPECT_FALSE(LoadingIndicator::IsActive()) << c.name;
    EXPECT_EQ(LoginControl::Provider(), AuthProvider::GUEST) << c.name;
    EXPECT_EQ(LoginControl::AccountCode(), guest_.userId) << c.name;
    EXPECT_TRUE(answers.empty()) << c.name;
    // The back key on the entry closes the form as not OK.
    popup->OnBack();
    EXPECT_EQ(answers, std::vector<int>{0}) << c.name;
  }
  EXPECT_EQ(FreeDiamonds(), 0);
}

// The address in the address-used notice is plain text: markup shows as typed.
TEST_F(SignUpTest, TheAddressInTheNoticeIsPlainText) {
  SignUpAssist::OpenEmailDuplicatedPopup("<color=red>x</color>@example.com", {});
  EXPECT_EQ(NoticeMessage(), "<\u200Bcolor=red>x<\u200B/color>@example.com 111203002");
}

}  // namespace
}  // namespace gn
