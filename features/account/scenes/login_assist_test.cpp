#include "features/account/scenes/login_assist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/restart.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_decoder.h"
#include "data/cdn/urls_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "services/uri/uri_execute_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/popup_test_support.h"
#include "client/command/command_test_support.h"
#include "data/storage/storage.h"
#include "devserver/player_state.h"
#include "engine/services/credential_store.h"
#include "features/account/login/login_control.h"
#include "features/account/player/input_control.h"
#include "features/account/player/user_control.h"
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

// Forgot password: the page of extra resource 9000 for language type 2, else
// 1102, its numeric address resolved through the URL table, opened after the
// 0.5 s wait; in the in-app view only as an https page of the game's own web
// hosts, else in the system browser.
TEST_F(LoginAssistTest, ForgotPasswordOpensThePageOfTheLanguageInTheViewOnlyWhenItIsTheGames) {
  TableType<int16_t, ExtraResourceData> extra("ExtraResourceData", [](const ExtraResourceData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":1102,"url":"7001"},{"code":9000,"url":"7002"}])", extra));
  ExtraResourceControl::Open();
  auto reset = std::make_shared<URLs>();
  reset->code64 = 7001;
  reset->url = "https://pages.example/reset";
  auto plain = std::make_shared<URLs>();
  plain->code64 = 7002;
  plain->url = "http://pages.example/reset-tw";
  Storage<int64_t, URLs>::Open({reset, plain}, [](const URLs& u) { return u.code64; }, "Asset");
  URLsControl::Open();
  const std::vector<std::string> hosts = std::exchange(ViewControl::WebHosts, {"pages.example"});
  const UriTargets saved = UriExecuteControl::Targets();
  std::vector<std::string> log;
  UriExecuteControl::Targets().isOnline = [] { return true; };
  UriExecuteControl::Targets().wait = [&](float seconds, UriTargets::Done done) {
    log.push_back("wait " + std::to_string(static_cast<int>(seconds * 10)));
    done();
  };
  UriExecuteControl::Targets().openWeb = [&](const std::string& url, bool external) {
    log.push_back((external ? "browser " : "view ") + url);
  };
  const struct {
    int16_t language;
    std::vector<std::string> log;
  } rows[] = {{0, {"wait 5", "view https://pages.example/reset"}},
              {1, {"wait 5", "view https://pages.example/reset"}},
              {2, {"wait 5", "browser http://pages.example/reset-tw"}}};
  const int16_t language = LocaleControl::LanguageCode();
  for (const auto& row : rows) {
    LocaleControl::SetLanguageCode(row.language);
    log.clear();
    LoginAssist::OpenLogin(false, nullptr);
    Frame(2);
    auto* popup = dynamic_cast<LoginPopup*>(Popup::Focused());
    ASSERT_NE(popup, nullptr);
    popup->OnClickedForgotPw();
    Frame(2);
    EXPECT_EQ(log, row.log) << row.language;
    LoginAssist::Close();
    Frame(2);
  }
  LocaleControl::SetLanguageCode(language);
  UriExecuteControl::Targets() = saved;
  ViewControl::WebHosts = hosts;
  URLsControl::Close();
  Storage<int64_t, URLs>::Close();
  ExtraResourceControl::Close();
  Storage<int16_t, ExtraResourceData>::Close();
}

// Another account's login against the stand-in server: an unknown address
// and a wrong password each show the same notice under the other-account
// title and the popup again with the password emptied; the account in use
// stays stored as it was, so it still logs in by itself.
class AnotherLoginTest : public test::CommandTest {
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
    const devserver::PlayerRow mine = server_.State().CreatePlayer();
    server_.State().ChangeCredential(mine.objectId, 1, "mina@example.com", "secret12");
    const devserver::PlayerRow other = server_.State().CreatePlayer();
    server_.State().ChangeCredential(other.objectId, 1, "hana@example.com", "hanapass");
    LoginControl::SetupAccount(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, "mina@example.com", "secret12", true);
    LoginControl::SetAuthObjectId(mine.objectId);
    mine_ = mine.objectId;
  }
  void TearDown() override {
    LoginAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    engine::CredentialStore::Install(nullptr);
    InputControl::Close();
    Storage<int16_t, InputCharRangeData>::Close();
    CommandTest::TearDown();
  }
  // The login popup once it is open and built.
  static LoginPopup* ShownLogin() {
    for (Popup* p : Popup::Opened())
      if (auto* login = dynamic_cast<LoginPopup*>(p); login && login->IsOpened() && login->IsStarted()) return login;
    return nullptr;
  }
  int64_t mine_ = 0;
};

TEST_F(AnotherLoginTest, AMistypedLoginKeepsTheAccountInUse) {
  std::vector<bool> answers;
  LoginAssist::OpenAnotherLogin(true, [&](bool ok) { answers.push_back(ok); });
  engine_->RunFrames(3);
  auto* popup = dynamic_cast<LoginPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  for (const auto& [email, password] : {std::pair<std::string, std::string>{"nobody@example.com", "hanapass"},
                                        {"hana@example.com", "wrongpass"}}) {
    popup->GetInputField(0)->SetText(email);
    popup->GetInputField(1)->SetText(password);
    engine_->RunFrames(1);
    ASSERT_TRUE(popup->BtnOkEnable()) << email;
    popup->btnOk.button->onClick().Invoke();
    Popup* notice = nullptr;
    ASSERT_TRUE(RunUntil([&] {
      for (Popup* p : Popup::Opened())
        if (p->IsOpened() && p != popup) notice = p;
      return notice != nullptr;
    })) << email;
    engine_->RunFrames(3);
    EXPECT_EQ(notice->title->text(), "111602001") << email;
    EXPECT_EQ(notice->messageText[0]->text(), "110303001") << email;
    notice->btnOk.button->onClick().Invoke();
    engine_->RunFrames(2);
    EXPECT_EQ(popup->GetInputString(0), email);
    EXPECT_EQ(popup->GetInputString(1), "") << "the password emptied";
    EXPECT_EQ(LoginControl::AccountCode(), "mina@example.com") << email;
    EXPECT_EQ(LoginControl::LoginAccessToken(), "secret12") << email;
    EXPECT_EQ(LoginControl::AuthObjectId(), mine_) << email;
    EXPECT_TRUE(LoginControl::IsMembership()) << email;
  }
  EXPECT_TRUE(answers.empty());
}

// A login the server takes, the whole login chain answered by the stand-in
// server: the device still holds the account in use, whose id names the
// confirmation of the new token. Without restart the success notice, whose
// OK closes the popup answering true; with restart the restart notice, whose
// OK restarts the game softly and never answers the caller, and the next
// opening shows the popup afresh. Either way the new member is stored.
TEST_F(AnotherLoginTest, AnAcceptedLoginShowsItsNoticeThenClosesOrRestarts) {
  const struct {
    const char* name;
    bool restart;
    std::vector<std::string> notice;  // icon, title, message, OK
    std::vector<bool> answers;
  } rows[] = {{"login", false, {"110201001", "110202001", "110203001", "110204001"}, {true}},
              {"another account with restart", true, {"124301001", "124302001", "124303001", "124304001"}, {}}};
  Client::SetUserObjectID(mine_);
  if (Restart::IsRestarting()) Restart::Complete();  // an earlier test's restart in this process
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<bool> answers;
    if (row.restart) {
      LoginAssist::OpenAnotherLogin(true, [&](bool ok) { answers.push_back(ok); });
    } else {
      LoginAssist::OpenLogin(false, [&](bool ok) { answers.push_back(ok); });
    }
    LoginPopup* popup = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (popup = ShownLogin()) != nullptr; }, 60));
    engine_->RunFrames(2);
    popup->GetInputField(0)->SetText("hana@example.com");
    popup->GetInputField(1)->SetText("hanapass");
    engine_->RunFrames(1);
    popup->btnOk.button->onClick().Invoke();
    Popup* notice = nullptr;
    ASSERT_TRUE(RunUntil([&] {
      for (Popup* p : Popup::Opened())
        if (p->IsOpened() && p != popup) notice = p;
      return notice != nullptr;
    }));
    engine_->RunFrames(3);
    const auto params = notice->GetParamShared();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ((std::vector<std::string>{params->icon, params->title, params->message, params->btnOkText}), row.notice);
    EXPECT_FALSE(LoadingIndicator::IsActive());
    EXPECT_EQ(LoginControl::AccountCode(), "hana@example.com");
    EXPECT_EQ(LoginControl::LoginAccessToken(), "hanapass");
    EXPECT_TRUE(LoginControl::IsMembership());
    EXPECT_NE(LoginControl::AuthObjectId(), mine_);
    EXPECT_EQ(UserControl::ObjectID(), LoginControl::AuthObjectId());
    notice->btnOk.button->onClick().Invoke();
    engine_->RunFrames(3);
    EXPECT_EQ(answers, row.answers);
    EXPECT_FALSE(LoginAssist::IsOpened());
    EXPECT_EQ(Restart::IsRestarting(), row.restart);
    if (Restart::IsRestarting()) Restart::Complete();  // this fixture holds no restart scene
    UserControl::Close();
  }
  // After the restart the popup opens again for a new caller.
  LoginAssist::OpenLogin(false, nullptr);
  EXPECT_TRUE(RunUntil([] { return ShownLogin() != nullptr; }, 60));
}

// Bad input typed into the login: what cannot pass the check keeps OK off
// and sends nothing; control characters are filtered out before the request;
// a password typed past the limit is cut to it; a long address that reads as
// one is sent and refused by the server. The
// stored account stays as it was in every case.
TEST_F(AnotherLoginTest, BadInputIsRefusedOrFilteredAndTheStoredAccountStays) {
  struct Case {
    const char* name;
    std::string email, password;
    bool sent;                 // whether the login reaches the server
    std::string sentPassword;  // the password field once OK was pressed
  };
  const std::string longAddress = std::string(288, 'a') + "@example.com";
  const Case cases[] = {
      // The field keeps 20 of the 21 characters typed; those are refused.
      {"a password of 21 characters", "hana@example.com", std::string(21, 'p'), true, std::string(20, 'p')},
      {"markup in the address", "<b>hana</b>@example.com", "hanapass", false, ""},
      {"a control character in the address", "ha\x02na@example.com", "hanapass", false, ""},
      {"a control character in a quoted address", "\"ha\x02na\"@example.com", "hanapass", false, ""},
      {"control characters in the password", "hana@example.com", "wrong\x01pa\tss", true, "wrongpass"},
      {"an address of 300 characters", longAddress, "hanapass", true, "hanapass"},
  };
  ASSERT_EQ(longAddress.size(), 300u);
  std::vector<bool> answers;
  LoginAssist::OpenAnotherLogin(true, [&](bool ok) { answers.push_back(ok); });
  engine_->RunFrames(3);
  auto* popup = dynamic_cast<LoginPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popup->GetInputField(0)->SetText(c.email);
    popup->GetInputField(1)->SetText(c.password);
    engine_->RunFrames(1);
    popup->btnOk.button->onClick().Invoke();
    if (c.sent) {
      EXPECT_EQ(popup->GetInputString(1), c.sentPassword) << "filtered before the request";
    }
    Popup* notice = nullptr;
    const bool answered = RunUntil(
        [&] {
          for (Popup* p : Popup::Opened())
            if (p->IsOpened() && p != popup) notice = p;
          return notice != nullptr;
        },
        c.sent ? 3000 : 30);
    EXPECT_EQ(answered, c.sent);
    if (notice) {
      engine_->RunFrames(3);
      EXPECT_EQ(notice->messageText[0]->text(), "110303001");
      notice->btnOk.button->onClick().Invoke();
      engine_->RunFrames(2);
    }
    EXPECT_FALSE(LoadingIndicator::IsActive());
    EXPECT_EQ(LoginControl::AccountCode(), "mina@example.com");
    EXPECT_EQ(LoginControl::LoginAccessToken(), "secret12");
    EXPECT_EQ(LoginControl::AuthObjectId(), mine_);
  }
  EXPECT_TRUE(answers.empty());
  LoginAssist::Close();
  EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
}  // namespace gn
