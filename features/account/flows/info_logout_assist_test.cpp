/*
 * Checks the logout confirmation against accounts set up through LoginControl. Each case stores an
 * account, opens the popup, compares the visible row and its text, and presses OK; a last round
 * presses Cancel. The fixture swaps in a recording credential store and clears the preferences, so
 * no case depends on an account left from before.
 */
#include "features/account/flows/info_logout_assist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/popup_test_support.h"
#include "engine/device/preferences.h"
#include "engine/services/credential_store.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/login/login_control.h"
#include "features/account/scenes/account_templates.h"

namespace gn {
namespace {

class InfoLogoutTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    engine::CredentialStore::Install(std::make_unique<engine::RecordingCredentialStore>());
    engine::Preferences::DeleteAll();
    RegisterAccountTemplates();
  }
  void TearDown() override {
    // Ends a confirmation still open and resets the static state before the credential store is
    // taken away.
    InfoLogoutAssist::Close();
    engine::CredentialStore::Install(nullptr);
    PersistentUiTest::TearDown();
  }
};

// The confirmation shows exactly the row of the stored account's kind; a
// member's row carries its text, a guest's none; the answer is that kind.
TEST_F(InfoLogoutTest, TheRowOfTheStoredKindAndItsAnswer) {
  using Type = InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE;
  // Member and guest share the type Regular and differ in the text alone. The social kinds are set
  // up with the provider GUEST plus a platform, so it is the platform that must decide their row.
  struct Case {
    const char* name;
    AuthProvider provider;
    SNSPlatformType platform;
    Type type;
    std::string text;
  } cases[] = {
      {"member", AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, Type::Regular, "114004014"},
      {"guest", AuthProvider::GUEST, SNSPlatformType::NONE, Type::Regular, ""},
      {"google", AuthProvider::GUEST, SNSPlatformType::GOOGLE, Type::RegularGoogle, ""},
      {"facebook", AuthProvider::GUEST, SNSPlatformType::FACEBOOK, Type::RegularFacebook, ""},
  };
  for (const Case& c : cases) {
    LoginControl::SetupAccount(c.provider, c.platform, "code", "secret", true);
    // A list rather than a single value, so that the size check below catches a second answer.
    std::vector<std::pair<bool, Type>> answers;
    InfoLogoutAssist::Open([&](bool ok, Type type) { answers.emplace_back(ok, type); });
    Frame(3);
    InfoLogoutPopup* popup = nullptr;
    // Other popups may be listed as opened, so the search goes by class and by the opened state.
    for (Popup* p : Popup::Opened())
      if (auto* logout = dynamic_cast<InfoLogoutPopup*>(p); logout && logout->IsOpened()) popup = logout;
    ASSERT_NE(popup, nullptr) << c.name;
    // In the order of ACCOUNT_LOGOUT_TYPE, so the index compared below is the value of the type.
    const engine::GameObject* rows[] = {popup->regular.get(), popup->regularGoogle.get(), popup->regularFacebook.get(),
                                        popup->regularApple.get()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[i]->activeSelf(), i == static_cast<int>(c.type)) << c.name << " " << i;
    EXPECT_EQ(popup->regularText->text(), c.text) << c.name;
    popup->btnOk.button->onClick().Invoke();
    Frame(2);
    ASSERT_EQ(answers.size(), 1u) << c.name;
    EXPECT_TRUE(answers[0].first) << c.name;
    EXPECT_EQ(answers[0].second, c.type) << c.name;
  }
  // Cancel answers not OK.
  std::vector<bool> answers;
  // The account of the last case, Facebook, is still stored here; the kind is ignored and just the
  // OK flag is recorded.
  InfoLogoutAssist::Open([&](bool ok, Type) { answers.push_back(ok); });
  Frame(3);
  for (Popup* p : Popup::Opened())
    if (auto* logout = dynamic_cast<InfoLogoutPopup*>(p); logout && logout->IsOpened())
      logout->btnCancel.button->onClick().Invoke();
  Frame(2);
  // Comparing the whole list proves both the value and that there was exactly one answer.
  EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
}  // namespace gn
