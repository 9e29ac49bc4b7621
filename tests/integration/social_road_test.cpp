// The title's social road, headless on the manual clock against the stand-in
// server run as its own process, with the test sign-in (its tokens signed
// under the test key that the server shares) and scripted touches: a new
// Google identity makes its account; on another device the known identity
// asks first (declined, then accepted) and reaches the lobby; a social login
// left unconfirmed resumes on the next run with a token the server refuses
// and ends in the soft restart without the account; without a sign-in
// service the choice offers only the member and guest logins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "engine/services/social_sign_in.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/account/scenes/title_login_assist.h"
#include "tests/integration/scripted_road.h"

namespace gn {
namespace {

constexpr const char* kSignInKey = "social-road-test-key";  // test key only

class SocialRoad : public integration::ScriptedRoad {
 protected:
  SocialRoad() : ScriptedRoad("gn_social") {}

  // The test sign-in with these identities; empty: no sign-in service.
  void UseSignIn(const std::string& identities) {
    if (identities.empty()) {
      unsetenv(engine::kSignInSetting);
    } else {
      setenv(engine::kSignInSetting, "test", 1);
      setenv(engine::kSignInIdentitiesSetting, identities.c_str(), 1);
    }
    // The services are chosen again from the settings at their next use.
    engine::GoogleSignInService::Install(nullptr);
    engine::FacebookService::Install(nullptr);
  }
  void SetUp() override {
    // The server process reads the key at its start.
    setenv(engine::kSignInTestKeySetting, kSignInKey, 1);
    ScriptedRoad::SetUp();
  }
  void TearDown() override {
    ScriptedRoad::TearDown();
    unsetenv(engine::kSignInSetting);
    unsetenv(engine::kSignInIdentitiesSetting);
    unsetenv(engine::kSignInTestKeySetting);
    engine::GoogleSignInService::Install(nullptr);
    engine::FacebookService::Install(nullptr);
  }
  void Play(const std::string& script) {
    Start(script);
    ASSERT_TRUE(Run()) << script << ": " << engine::Host::Script()->Error();
  }
  // Another device: nothing of the last run's stored account or settings.
  void NewDevice() {
    std::filesystem::remove_all(gameData_);
    std::filesystem::create_directories(gameData_);
  }
};

TEST_F(SocialRoad, ANewIdentityMakesItsAccountAndAKnownOneAsksFirst) {
  UseSignIn("google:sori@example.com");
  Play("social_new.txt");
  EXPECT_EQ(Shots(), 5u);
  EXPECT_TRUE(UserControl::IsOpened());
  EXPECT_EQ(UserControl::Nickname(), "Sori");
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::GOOGLE);
  EXPECT_EQ(LoginControl::Provider(), AuthProvider::GUEST);
  EXPECT_EQ(LoginControl::AccountCode(), "sori@example.com");
  EXPECT_EQ(LoginControl::ConnectingGoogleStep(), 0);
  // The tutorial done, so that the next login goes on to the lobby.
  for (int step : {0, 1}) {
    bool answered = false;
    Game::tutorialStepComplete([&](const Client::Handle&, const auto&) { answered = true; }, step);
    ASSERT_TRUE(Run([&] { return answered; }));
  }
  engine::Host::Stop();

  NewDevice();
  UseSignIn("google:sori@example.com");
  Play("social_known.txt");
  EXPECT_EQ(Shots(), 3u);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(UserControl::Nickname(), "Sori");
  EXPECT_EQ(LoginControl::AccountCode(), "sori@example.com");
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::GOOGLE);
  EXPECT_EQ(LoginControl::ConnectingGoogleStep(), 0);
}

TEST_F(SocialRoad, AnUnconfirmedLoginResumesAndARefusedTokenForgetsTheAccount) {
  // The second sign-in, the resumption's, hands a token under another key.
  UseSignIn("google:ria@example.com;forged:ria@example.com");
  Play("social_new.txt");
  ASSERT_EQ(LoginControl::AccountCode(), "ria@example.com");
  // As if the run had stopped while its social login was under way.
  LoginControl::SetConnectingGoogleStep(2);
  engine::Preferences::Save();
  engine::Host::Stop();

  Play("social_resumed.txt");
  EXPECT_EQ(Shots(), 2u);
  EXPECT_FALSE(LoginControl::IsAccountExists());
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::NONE);
  EXPECT_EQ(LoginControl::ConnectingGoogleStep(), 0);
  EXPECT_FALSE(UserControl::IsOpened());
}

TEST_F(SocialRoad, WithoutASignInServiceOnlyTheMemberAndGuestLoginsAreOffered) {
  UseSignIn("");
  Play("social_desktop.txt");
  EXPECT_EQ(Shots(), 1u);
  ASSERT_TRUE(TitleLoginAssist::IsOpened());
  const auto* popup = dynamic_cast<const TitleLoginPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  std::vector<bool> shown;
  for (const auto& toggle : popup->toggles) shown.push_back(toggle->gameObject()->activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, false}));
  EXPECT_FALSE(LoginControl::IsAccountExists());
  EXPECT_FALSE(UserControl::IsOpened());
}

}  // namespace
}  // namespace gn
