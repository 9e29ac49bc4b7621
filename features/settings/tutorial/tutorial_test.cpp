// The tutorial's lobby steps against the stand-in server: the step rows the
// server keeps, scripted refusals, and the popups answered as a player would.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/ui/fade.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "client/command/account.h"
#include "client/command/command_test_support.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_decoder.h"
#include "data/storage/storage.h"
#include "devserver/player_state.h"
#include "data/asset/media_download.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/reward/provide_control.h"
#include "features/settings/tutorial/tutorial_assist.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "play/session/game_control.h"
#include "services/tracking/tracking_control.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

// Recognises the popup by its title, which comes from the locale row 20802001 loaded in SetUp.
// Changing that row's text means changing this comparison too.
bool IsAccountQuestion(Popup* pop) { return pop->GetParam() && pop->GetParam()->title == "Account"; }

// A popup that is opened but not yet started is passed over. The tests poll, so it is found on a
// later round, when it can be answered.
Popup* OpenNotice() {
  for (Popup* p : Popup::Opened())
    if (p->IsOpened() && p->IsStarted()) return p;
  return nullptr;
}

// Each test gets the popup templates, the persistent UI and known flags, and drives the assist by
// polling. The flags are static state shared by the whole program, so SetUp puts them back to
// fixed values before every test.
class TutorialTest : public test::CommandTest {
 protected:
  // The reports after the first play answered by script: the pack's draw
  // needs the built content, which the integration run has.
  void ScriptReports() { Serve("Game", "tutorialStepComplete", 1000, "[]"); }
  void SetUp() override {
    CommandTest::SetUp();
    RegisterPopupTemplates();
    CreatePersistentUI();
    ProvideControl::Open();
    NetworkControl::SetIsTapjoyTutorialFinish(false);
    MediaDownload::SetIsResourceDownloadComplete(true);
    AssetControl::SetIsReturnTitle(false);
    LoginControl::SetSNSPlatform(SNSPlatformType::NONE);
    LoginControl::SetIsCreatedNow(false);
    LoginControl::SetResetCard(false);
    // Loads just a few locale rows. The title row is the one the tests cannot do without, as the
    // account question is found by it.
    TableType<int32_t, LocaleData> type("LocaleData", [](const LocaleData& v) { return v.code32; });
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":15,"enUS":"30 cards"},{"code":120101001,"enUS":"card"},{"code":20803001,"enUS":"Keep your account?"},{"code":20804002,"enUS":"Cancel"},{"code":20802001,"enUS":"Account"}])",
        type));
  }
  void TearDown() override {
    // The assist is closed first, so purging the popups cannot carry an unfinished flow on to its
    // next step.
    TutorialAssist::Close();
    Popup::Purge();
    Storage<int32_t, LocaleData>::Close();
    ProvideControl::Close();
    UserControl::Close();
    SceneControl::SetIsTutorialBackbuttonLock(false);
    CommandTest::TearDown();
  }
  // A new guest on the server, its player state open at the server's step.
  void NewGuest(int32_t serverStep) {
    // Both requests answer later and write into locals here, so each is waited for before its
    // result is used. The login needs the ids that the first answer brings.
    std::optional<Authentication> auth;
    Account::createAuthentication([&](const Client::Handle&, const std::optional<Authentication>& a) { auth = a; });
    ASSERT_TRUE(RunUntil([&] { return auth.has_value(); }));
    Client::SetUserObjectID(auth->userObjectID);
    Client::SetAccessToken("");
    std::optional<Player> player;
    Account::login([&](const Client::Handle&, const std::optional<Player>& p, DateTime,
                       std::optional<int64_t>) { player = p; },
                   AuthProvider::GUEST, auth->userID, auth->localPassword, "1.0", Channel::ANDROID, false, false,
                   false);
    ASSERT_TRUE(RunUntil([&] { return player.has_value(); }));
    userId_ = auth->userObjectID;
    // The step is set on the server and in the local copy alike, before the player state opens.
    // Otherwise device and server would start the test from different steps.
    server_.State().SetTutorialStep(userId_, serverStep);
    player->tutorialStep = static_cast<TutorialStep>(serverStep);
    UserControl::Open(*player);
  }
  int32_t ServerStep() { return server_.State().Find(userId_)->tutorialStep; }
  // Counts the requests posted since the test began, whatever the server answered to them.
  size_t Reports() const {
    size_t n = 0;
    for (size_t i = 0; i < posted_.size(); ++i)
      if (Read(i).method == "tutorialStepComplete") ++n;
    return n;
  }
  // Opens the assist and runs until it completes; none when it does not.
  std::optional<bool> RunAssist(const std::function<void()>& answerPopups = {}) {
    std::optional<bool> reset;
    int calls = 0;
    TutorialAssist::Open([&](bool isReset) {
      reset = isReset;
      ++calls;
    });
    // The popups are answered inside the polling condition, because each one appears only after an
    // earlier answer has come in. Polling stops at the first completion.
    RunUntil([&] {
      if (answerPopups) answerPopups();
      return calls > 0;
    });
    // No completion at all also passes here. It shows up in the caller, whose expected true or
    // false does not equal an empty result.
    EXPECT_LE(calls, 1);
    return reset;
  }

  int64_t userId_ = 0;
};

TEST_F(TutorialTest, TheStepDecidesIsCompletedAndTheFirstPlay) {
  // The rows stand on both sides of two limits: the play starts below 0, and completion begins
  // above 0. Step 0 is neither, the first play being reported but the profile step still open.
  const struct {
    int32_t step;
    bool completed;
    bool starts;
  } rows[] = {{-1, false, true}, {0, false, false}, {1, true, false}};
  NewGuest(-1);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.step);
    TutorialControl::SetStep(row.step);
    EXPECT_EQ(TutorialControl::IsCompleted(), row.completed);
    // Play mode and lock are put back for each row, so a row cannot pass on what the one before it
    // left behind.
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
    SceneControl::SetIsTutorialBackbuttonLock(false);
    // The scene is checked before the step, so without a scene the call throws for every row, even
    // for those that would answer false.
    if (SceneControl::SceneInstance() == nullptr) {
      // No running scene: a programming error of the caller.
      EXPECT_THROW(TutorialControl::PlayTutorialAutoSync(), std::logic_error);
      continue;
    }
    EXPECT_EQ(TutorialControl::PlayTutorialAutoSync(), row.starts);
    EXPECT_EQ(SceneControl::IsTutorialBackbuttonLock(), row.starts);
    EXPECT_EQ(GameControl::PlayMode(), GameControl::PLAYMODE_TYPE::Game);  // only after the fade
  }
  // With the player state closed, a written step is ignored and reading still gives -1.
  UserControl::Close();
  EXPECT_EQ(TutorialControl::Step(), -1);  // closed player state
  TutorialControl::SetStep(1);
  EXPECT_EQ(TutorialControl::Step(), -1);
}

TEST_F(TutorialTest, ACompletedPlayerGoesOnAtOnceWithoutARequest) {
  NewGuest(1);
  // Counted after NewGuest, which posts requests of its own.
  const size_t before = posted_.size();
  std::optional<bool> reset;
  TutorialAssist::Open([&](bool r) { reset = r; });
  // Checked without running the loop, so the callback must have run inside Open itself.
  EXPECT_EQ(reset, std::optional<bool>(false));
  EXPECT_EQ(posted_.size(), before);
}

TEST_F(TutorialTest, WithoutTheMediaTheFirstReportSendsTheLobbyToTheTitle) {
  // The tracking event is sent only while the offerwall flag is still false. The assist reads the
  // flag and leaves it as it was.
  const struct {
    bool offerwallFlag;
    bool eventSent;
  } rows[] = {{false, true}, {true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.offerwallFlag);
    const vocabulary::Recorder recorded;
    NewGuest(-1);
    MediaDownload::SetIsResourceDownloadComplete(false);
    NetworkControl::SetIsTapjoyTutorialFinish(row.offerwallFlag);
    // Stands in for the lock that the first play sets, so that its release by the assist can be
    // seen.
    SceneControl::SetIsTutorialBackbuttonLock(true);
    AssetControl::SetIsReturnTitle(false);
    const int32_t events = TrackingControl::EventCount();
    // No popup handler is passed, as this path ends before the chooser and the reward.
    EXPECT_EQ(RunAssist(), std::optional<bool>(true));
    EXPECT_EQ(ServerStep(), 0);
    EXPECT_EQ(TutorialControl::Step(), 0);
    EXPECT_FALSE(SceneControl::IsTutorialBackbuttonLock());
    EXPECT_TRUE(AssetControl::IsReturnTitle());
    EXPECT_EQ(TrackingControl::EventCount(), events + (row.eventSent ? 1 : 0));
    if (row.eventSent) {
      EXPECT_EQ(TrackingControl::LastEvent().name, "7_EndTutorial");
    }
    EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
    EXPECT_EQ(NetworkControl::IsTapjoyTutorialFinish(), row.offerwallFlag);  // not set here
    // Closes the player state, so the next row opens a new guest's state from the beginning.
    UserControl::Close();
  }
}

TEST_F(TutorialTest, TheAccountQuestionHasOneButtonForALinkedAccountAndTwoForAGuest) {
  // The linked accounts cover both ways of answering, the back key and the OK button, and each
  // must count as OK. The guest presses OK here; the guest's back key has a test of its own.
  const struct {
    SNSPlatformType sns;
    bool twoButtons;
    bool useBack;  // answer with the back key
    bool ok;       // what the answer counts as
  } rows[] = {{SNSPlatformType::GOOGLE, false, true, true},
              {SNSPlatformType::APPLE, false, false, true},
              {SNSPlatformType::NONE, true, false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.sns));
    // Step 0 is not yet completed, so the assist still runs and reports the first play again
    // before it goes on to the profile step.
    NewGuest(0);  // the first play was reported before
    // The scripted answer is an empty list, which counts as success with no grants and not as a
    // refusal, so the flow continues.
    ScriptReports();
    LoginControl::SetSNSPlatform(row.sns);
    LoginControl::SetIsCreatedNow(false);
    int popups = 0;
    bool twoButtons = false;
    const auto reset = RunAssist([&] {
      Popup* pop = OpenNotice();
      if (!pop) return;
      if (!IsAccountQuestion(pop)) return pop->OnOk();  // a reward popup, when the grants show one
      ++popups;
      twoButtons = pop->BtnCancelVisible();
      if (row.useBack)
        pop->OnBack();
      else
        pop->OnOk();
    });
    EXPECT_EQ(reset, std::optional<bool>(false));
    // The question must come up once. A popup still open after its answer would be found and
    // counted again on the next round.
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(twoButtons, row.twoButtons);
    EXPECT_TRUE(TutorialControl::IsCompleted());
    EXPECT_EQ(TrackingControl::CustomCohort(2), "Member");
    EXPECT_EQ(TrackingControl::LastAdjustEvent(), 1);
    EXPECT_TRUE(LoginControl::isCreatedNow());
    UserControl::Close();
  }
}

TEST_F(TutorialTest, CancelReportsTheStepAgainAndUndoesTheTutorialOnTheDevice) {
  NewGuest(0);
  ScriptReports();
  // The changer is a counter, so its value is read beforehand and the test looks for an increase
  // of one.
  const int32_t changer = UserControl::NicknameChanger();
  int popups = 0;
  const auto reset = RunAssist([&] {
    Popup* pop = OpenNotice();
    if (!pop) return;
    if (!IsAccountQuestion(pop)) return pop->OnOk();
    ++popups;
    pop->OnBack();  // the guest's back key counts as Cancel
  });
  EXPECT_EQ(reset, std::optional<bool>(true));
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(Reports(), 3u);  // step 0, step 1, step 1 again
  EXPECT_EQ(TutorialControl::Step(), -1);
  EXPECT_EQ(UserControl::NicknameChanger(), changer + 1);
  EXPECT_EQ(UserControl::ProfileCode(), -1);
  EXPECT_TRUE(LoginControl::ResetCard());
  // Only an OK answer to the account question sets this flag, so it keeps the false from SetUp.
  EXPECT_FALSE(LoginControl::isCreatedNow());
}

TEST_F(TutorialTest, ARefusedOrUnreadableReportKeepsTheStepAndFreesTheBackKey) {
  // The first row is a refusal by code. The second has the success code 1000 but an object where a
  // list is expected, so no grants can be read. Both must reach the assist as a report without
  // records.
  const struct {
    int32_t code;
    const char* result;
  } rows[] = {{-1000, "null"}, {1000, "{\"not\":\"a list\"}"}};
  RouteFailuresToCallers();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    NewGuest(-1);
    Serve("Game", "tutorialStepComplete", row.code, row.result);
    SceneControl::SetIsTutorialBackbuttonLock(true);
    // The flow ends with false, so the lobby goes on instead of returning to the title, and the
    // kept step lets its next opening report again.
    EXPECT_EQ(RunAssist(), std::optional<bool>(false));
    EXPECT_EQ(TutorialControl::Step(), -1);
    EXPECT_FALSE(SceneControl::IsTutorialBackbuttonLock());
    EXPECT_EQ(OpenNotice(), nullptr);  // no empty reward chain
    EXPECT_FALSE(AssetControl::IsReturnTitle());
    UserControl::Close();
  }
}

}  // namespace
}  // namespace gn
