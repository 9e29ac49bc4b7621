/*
 * Runs the sign-in controls against recording services that collect requests and answer only when
 * a test tells them to. A test starts a sign-in, calls the recorded callback by hand and runs a
 * frame, because the controls post answers to the main thread. The requests and counters left in
 * the recorders then show what was asked of the service and what was not. The last test removes
 * the recorders to see what happens without them.
 */
#include "features/account/login/social_sign_in_control.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/game_object.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"

namespace gn {
namespace {

using engine::GoogleSignInAnswer;

class SignInTest : public ::testing::Test {
 protected:
  // "Game" has to exist before a sign-in, as the controls are added to it. The plain pointers are
  // taken before the move because the service registry owns the recorders from then on.
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    engine::GameObject::Create("Game");
    auto google = std::make_unique<engine::RecordingGoogleSignIn>();
    google_ = google.get();
    engine::GoogleSignInService::Install(std::move(google));
    auto facebook = std::make_unique<engine::RecordingFacebook>();
    facebook_ = facebook.get();
    engine::FacebookService::Install(std::move(facebook));
  }
  void TearDown() override {
    engine::GoogleSignInService::Install(nullptr);
    engine::FacebookService::Install(nullptr);
    engine::Preferences::Close();
    engine::Folders::UseDefaultFolders();
  }
  // Answers the newest request. Email and token are filled in for every status, so the tests can
  // show that the control passes them on only with a success.
  void Answer(GoogleSignInAnswer::Status status) {
    GoogleSignInAnswer answer;
    answer.status = status;
    answer.email = "mina@example.com";
    answer.idToken = "id-token";
    google_->pending.back()(answer);
  }
  engine::devtest::TempFolder folder_;
  engine::ManualEngine engine_;
  engine::RecordingGoogleSignIn* google_ = nullptr;
  engine::RecordingFacebook* facebook_ = nullptr;
};

TEST_F(SignInTest, GoogleAnswersOnTheMainThreadAndOnlyAnErrorClearsForceRefresh) {
  struct Case {
    GoogleSignInAnswer::Status status;
    bool success, cancel, forceRefreshAfter;
  } const cases[] = {
      {GoogleSignInAnswer::Status::Success, true, false, true},
      {GoogleSignInAnswer::Status::Cancelled, false, true, true},
      {GoogleSignInAnswer::Status::Error, false, false, false},
  };
  for (const Case& c : cases) {
    // Set again for each row, since the error row ends with the switch off.
    GoogleSignInControl::SetForceRefresh(true);
    std::optional<SNSLoginResult> got;
    bool forceRefreshInCallback = false;
    GoogleSignInControl::OnSignIn([&](const SNSLoginResult& r) {
      got = r;
      forceRefreshInCallback = GoogleSignInControl::ForceRefresh();
    });
    ASSERT_FALSE(google_->requests.empty());
    EXPECT_TRUE(google_->requests.back().forceRefresh);
    EXPECT_TRUE(google_->requests.back().requestIdToken);
    EXPECT_FALSE(google_->requests.back().useGameSignIn);
    EXPECT_TRUE(GoogleSignInControl::IsSignInOpened());
    // The join makes sure the answer has been given before the check below, so an empty result
    // there can only mean that it waits for the next frame.
    std::thread worker([&] { Answer(c.status); });  // the service answers off the main thread
    worker.join();
    EXPECT_FALSE(got) << "nothing runs before the hand-over";
    engine_.RunFrames(1);
    ASSERT_TRUE(got);
    ASSERT_TRUE(got->google);
    EXPECT_FALSE(got->facebook || got->apple);
    EXPECT_EQ(got->google->isSuccess, c.success);
    EXPECT_EQ(got->google->isUserCancel, c.cancel);
    EXPECT_EQ(got->google->idToken, c.success ? "id-token" : "");
    EXPECT_TRUE(forceRefreshInCallback) << "cleared only after the callback";
    EXPECT_EQ(GoogleSignInControl::ForceRefresh(), c.forceRefreshAfter);
    EXPECT_FALSE(GoogleSignInControl::IsSignInOpened());
  }
}

// Two requests are pending, but the control has one callback slot: the answer reaches the second
// caller, and the first is never called.
TEST_F(SignInTest, ASecondGoogleSignInTakesOverTheCallback) {
  int first = 0, second = 0;
  GoogleSignInControl::OnSignIn([&](const SNSLoginResult&) { ++first; });
  GoogleSignInControl::OnSignInSilently([&](const SNSLoginResult&) { ++second; });
  EXPECT_TRUE(google_->requests.back().silent);
  Answer(GoogleSignInAnswer::Status::Success);
  engine_.RunFrames(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(SignInTest, FacebookWithoutAnEmailKeepsTheProfileForTheRun) {
  // Adds the component now, so that its Start, which initialises the service, runs in the frame
  // below and not in the middle of the sign-in.
  ASSERT_NE(FacebookControl::Instance(), nullptr);
  engine_.RunFrames(1);  // the component starts on its first frame
  std::optional<SNSLoginResult> got;
  FacebookControl::OnSignIn([&](const SNSLoginResult& r) { got = r; }, false);
  ASSERT_EQ(facebook_->logins.size(), 1u);
  EXPECT_EQ(facebook_->inits, 1);
  EXPECT_EQ(facebook_->permissions, (std::vector<std::string>{"public_profile", "email"}));
  // Set before the login answer because HandleResult takes the token from the service. The login
  // flag also sends the second sign-in down the road without a login.
  facebook_->loggedIn = true;
  facebook_->accessToken = "fb-token";
  // The third field is the raw result; left empty, the answer would not count as a login.
  facebook_->logins[0]({false, false, "{\"granted\":true}", "fb-token", ""});
  engine_.RunFrames(1);
  ASSERT_EQ(facebook_->queries, (std::vector<std::string>{"/me?fields=id,name,email"}));
  EXPECT_FALSE(got) << "the profile comes first";
  // The profile has no email member, so the email stays empty while the id alone makes the profile
  // valid.
  facebook_->graphs[0]({false, false, R"({"id":"10001","name":"Mina"})", ""});
  engine_.RunFrames(1);
  ASSERT_TRUE(got && got->facebook);
  EXPECT_TRUE(got->facebook->isSuccess);
  EXPECT_EQ(got->facebook->id, "10001");
  EXPECT_EQ(got->facebook->email, "");
  EXPECT_EQ(got->facebook->accessToken, "fb-token");
  EXPECT_FALSE(FacebookControl::IsSignInOpened());

  // No frame is run in this part: the kept profile is delivered inside OnSignIn.
  got.reset();
  FacebookControl::OnSignIn([&](const SNSLoginResult& r) { got = r; }, false);
  ASSERT_TRUE(got) << "logged in with a kept profile: answered at once";
  EXPECT_EQ(got->facebook->id, "10001");
  EXPECT_EQ(facebook_->logins.size(), 1u);
  EXPECT_EQ(facebook_->queries.size(), 1u) << "the service is asked nothing";
  // Returns at once on the flag set by the first initialisation.
  FacebookControl::Instance()->Open();
  EXPECT_EQ(facebook_->inits, 1) << "one initialisation a run";
}

TEST_F(SignInTest, FacebookCancelAndAMalformedProfile) {
  std::optional<SNSLoginResult> got;
  FacebookControl::OnSignIn([&](const SNSLoginResult& r) { got = r; }, false);
  facebook_->logins[0]({false, true, "", "", ""});
  engine_.RunFrames(1);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->facebook->isCancel);
  EXPECT_FALSE(got->facebook->isSuccess);

  got.reset();
  FacebookControl::OnSignIn([&](const SNSLoginResult& r) { got = r; }, false);
  // Index 1 because the cancelled sign-in left the user logged out and a second login was asked
  // for; the profile query below has index 0 because a cancel asks for none.
  facebook_->logins[1]({false, false, "{}", "t", ""});
  engine_.RunFrames(1);
  // Fails to parse, so each field reads as empty and the missing id makes the profile a failure,
  // though not the login.
  facebook_->graphs[0]({false, false, "not json", ""});
  engine_.RunFrames(1);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->facebook->isSuccess) << "the login stands; the profile fields stay empty";
  EXPECT_EQ(got->facebook->id, "");
}

// Runs no frame, so a result can only come from within Open.
TEST_F(SignInTest, AppleFailsBeforeOpenReturns) {
  std::optional<SNSLoginResult> got;
  AppleLoginControl::Open([&](const SNSLoginResult& r) { got = r; }, false);
  ASSERT_TRUE(got && got->apple);
  EXPECT_FALSE(got->apple->isSuccess);
  EXPECT_EQ(got->apple->error, "Disable APPLE SIGNIN");
  EXPECT_FALSE(AppleLoginControl::IsOpened());
}

TEST_F(SignInTest, TheDesktopServicesFailOnALaterFrameWithOneWarning) {
  // Takes the recorders away again, so google_ and facebook_ must not be used from here on.
  engine::GoogleSignInService::Install(nullptr);
  engine::FacebookService::Install(nullptr);
  engine::devtest::LogRecorder log;
  std::optional<SNSLoginResult> google, facebook;
  GoogleSignInControl::OnSignIn([&](const SNSLoginResult& r) { google = r; });
  FacebookControl::OnSignIn([&](const SNSLoginResult& r) { facebook = r; }, false);
  EXPECT_FALSE(google || facebook);
  engine_.RunFrames(2);  // the service's frame, then the hand-over
  ASSERT_TRUE(google && facebook);
  EXPECT_FALSE(google->google->isSuccess);
  EXPECT_FALSE(google->google->isUserCancel);
  EXPECT_FALSE(facebook->facebook->isSuccess);
  // An upper bound for both sign-ins together; a run that logs nothing passes too.
  EXPECT_LE(log.texts.size(), 1u);
}

}  // namespace
}  // namespace gn
