// The play scene in the booted game, headless on the manual clock against the
// stand-in server: what each of the play view's outcomes leads to (the
// result scene after the record, the lobby, the music selection, a retry and
// its refusals), the failed-play reports the server keeps, the song folder
// and the switches the play takes and gives back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/shell_test_support.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "app/ui/wait.h"
#include "data/asset/asset_control.h"
#include "devserver/fail_reports.h"
#include "devserver/player_state.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "features/account/player/user_control.h"
#include "play/play_test_support.h"
#include "play/session/failed_play_report.h"
#include "play/session/game_control.h"
#include "play/view/ingame_scene.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using E = IngameView::EVENT;

class IngameSceneTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Boot();
    // The booted game's own cover has not registered itself (it is switched
    // off while its scene is built, before it wakes), so its fades end at
    // once here as in the game; the fade's length is timed on its own below.
    Fade::Purge();
    RecordAll();
    shell_hooks::SetSceneFactory(SCENE_TYPE::Ingame, [] { return std::make_unique<IngameScene>(); });
    // The result scene notes whether the record was there when it came.
    shell_hooks::SetSceneFactory(SCENE_TYPE::Result, [this] {
      resultSawRecord_ = GameControl::HasResults() && GameControl::ResultsInstance().IsStageClear;
      return std::make_unique<shelltest::Recording<>>(&journal, "ResultScene");
    });
    setenv(FailedPlayReport::kHostSetting, server_.server().BaseUrl().c_str(), 1);
    const auto row = server_.server().State().CreatePlayer();
    Client::SetUserObjectID(row.objectId);
    SetHeadphones(1);
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
    GameControl::SetSelectedMusicCode(101);
    GameControl::SetSelectedDifficult(Difficult::HARD);
    GameControl::CloseResults();
  }
  void TearDown() override {
    unsetenv(FailedPlayReport::kHostSetting);
    GameControl::SetSelectedRehearsal(GameControl::Rehearsal::STANDARD);
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    GameControl::CloseResults();
    ShellTest::TearDown();
  }

  static void SetHeadphones(int32_t count) {
    Player me;
    me.objectID = Client::userObjectID();
    me.freeHeadphone = count;
    UserControl::Close();
    UserControl::Open(me);
  }

  IngameScene& Play() {
    Switch(SCENE_TYPE::Ingame);
    auto* scene = dynamic_cast<IngameScene*>(SceneControl::SceneInstance());
    EXPECT_NE(scene, nullptr);
    return *scene;
  }

  // Runs frames until the scene is shown; answers the unscaled second at
  // which its switch began.
  float LeaveFor(SCENE_TYPE type) {
    float began = -1;
    RunUntil(
        [&] {
          if (began < 0 && SceneControl::IsSceneChanging()) began = engine::Time::unscaledTime();
          return Shown(type);
        },
        600);
    return began;
  }

  // Lets any report in flight arrive.
  int64_t Reports() {
    for (int i = 0; i < 30; ++i) RunUntil([] { return true; }), engine_->RunFrames(1);
    return server_.server().Reports().Count();
  }

  bool resultSawRecord_ = false;
};

TEST_F(IngameSceneTest, AClearedPlayOpensTheResultSceneOnlyAfterTheRecordIsWritten) {
  struct Case {
    const char* name;
    bool rehearsal;
    int16_t leaderCardAfter;  // of the player's own profile
  };
  // The player holds no deck of the song's group: a standard play reports no
  // leader card and the player's own becomes none; a rehearsal leaves it.
  for (const Case& c : {Case{"a standard play", false, 0}, Case{"a rehearsal", true, 77}}) {
    SCOPED_TRACE(c.name);
    LeaderCard leader;
    leader.cardID = 77;
    leader.level = 3;
    UserControl::SetLeaderCard(leader);
    GameControl::SetSelectedRehearsal(c.rehearsal ? GameControl::Rehearsal::REHEARSAL
                                                  : GameControl::Rehearsal::STANDARD);
    resultSawRecord_ = false;
    IngameScene& scene = Play();
    scene.View().JudgementCount = {1, 2, 3, 4};
    scene.View().PlayNoteCount = 12;
    scene.View().ComboCountMax = 7;
    scene.View().DoEvent(E::Clear);
    LeaveFor(SCENE_TYPE::Result);
    EXPECT_TRUE(resultSawRecord_);
    const auto& r = GameControl::ResultsInstance();
    EXPECT_EQ(r.MissCount, 1);
    EXPECT_EQ(r.SPerfectCount, 4);
    EXPECT_EQ(r.NoneCount, 2);
    EXPECT_EQ(r.MaxCombo, 7);
    EXPECT_EQ(UserControl::Me()->leaderCard.cardID, c.leaderCardAfter);
  }
  EXPECT_EQ(Reports(), 0);
}

// Where each outcome goes, how long its fade is and how many reports it
// leaves on the server.
TEST_F(IngameSceneTest, EachOutcomeLeadsToItsSceneWithItsReports) {
  const struct {
    const char* name;
    std::function<void(IngameScene&)> act;
    SCENE_TYPE target;
    int64_t reports;
    int32_t surrender;
  } rows[] = {
      {"game over, then Lobby",
       [](IngameScene& s) {
         s.View().OnGameOver();
         s.View().OnClickLobby();
       },
       SCENE_TYPE::Lobby, 1, 0},
      {"giving up from the pause menu", [](IngameScene& s) { s.View().OnClickLobby(); }, SCENE_TYPE::Lobby,
       1, 1},
      {"music selection", [](IngameScene& s) { s.View().OnClickSelectMusic(); }, SCENE_TYPE::SelectMusic,
       0, -1},
      {"retry with a headphone", [](IngameScene& s) { s.View().OnClickRetry(); }, SCENE_TYPE::IngameLoading,
       0, -1},
  };
  int64_t before = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    IngameScene& scene = Play();
    row.act(scene);
    LeaveFor(row.target);
    EXPECT_EQ(Reports() - before, row.reports);
    before = server_.server().Reports().Count();
    if (row.reports) {
      ASSERT_TRUE(server_.server().Reports().Last());
      EXPECT_EQ(server_.server().Reports().Last()->surrender, row.surrender);
    }
  }
}

TEST_F(IngameSceneTest, ARetryWithoutHeadphonesOpensTheMusicSelectionThenTheNoticeThenTheStore) {
  SetHeadphones(0);
  IngameScene& scene = Play();
  scene.View().OnClickRetry();
  LeaveFor(SCENE_TYPE::SelectMusic);
  Popup* notice = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    for (Popup* p : Popup::Opened())
      if (p->gameObject()->name() != ViewControl::kException1Btn) notice = p;
    return notice != nullptr;
  }));
  const int32_t events = TrackingControl::EventCount();
  notice->OnOk();
  RunUntil([&] { return TrackingControl::EventCount() > events; });
  const auto& e = TrackingControl::LastEvent();
  EXPECT_EQ(e.category, "04_flow");
  EXPECT_EQ(e.name, "shopHeadphone");
  EXPECT_EQ(e.parameter1, "lackHeadphone");
  EXPECT_EQ(e.value1Name, "quantity");
  EXPECT_EQ(e.value1, 1);
}

// The last try of a challenge spent by a game over: a retry goes to the music
// selection and asks first (the booted game has no popup 7 record, so the
// answer is no and the player stays there) instead of loading again.
TEST_F(IngameSceneTest, ARetryAfterTheLastChallengeTryGoesToTheMusicSelection) {
  GameControl::UnlockMission::Reset();
  GameControl::ChallengeMission::MusicCode = 101;
  GameControl::ChallengeMission::MusicDifficult = 2;
  GameControl::ChallengeMission::TryCount = 1;
  IngameScene& scene = Play();
  EXPECT_TRUE(scene.isChallengeMission);
  scene.View().OnGameOver();
  EXPECT_TRUE(scene.isFailedChallenge);
  EXPECT_LT(GameControl::ChallengeMission::TryCount, 1);
  scene.View().OnClickRetry();
  LeaveFor(SCENE_TYPE::SelectMusic);
  for (int i = 0; i < 60; ++i) engine_->RunFrames(1);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::SelectMusic);
  EXPECT_FALSE(SceneControl::IsSceneChanging());
  GameControl::ChallengeMission::Clear();
  GameControl::ChallengeMission::TryCount = 0;
}

TEST_F(IngameSceneTest, ARetryInTheNovaLeagueOpensItsMusicSelection) {
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
  IngameScene& scene = Play();
  scene.View().OnClickRetry();
  LeaveFor(SCENE_TYPE::SelectMusicNova);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::SelectMusicNova);
}

// The play takes the rotation, the popups and the input, and gives them back
// as they were.
TEST_F(IngameSceneTest, LeavingGivesBackTheSwitchesThePlayTook) {
  using engine::Screen;
  Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  Screen::SetAutorotateToLandscapeLeft(true);
  Screen::SetAutorotateToLandscapeRight(true);
  Screen::SetAutorotateToPortrait(true);
  Screen::SetAutorotateToPortraitUpsideDown(false);
  IngameScene& scene = Play();
  EXPECT_TRUE(Screen::AutorotateToLandscapeLeft());
  EXPECT_FALSE(Screen::AutorotateToLandscapeRight());
  EXPECT_FALSE(Screen::AutorotateToPortrait());
  EXPECT_FALSE(Popup::IsActive());
  EXPECT_TRUE(engine::Input::MultiTouchEnabled());
  scene.View().OnClickLobby();
  LeaveFor(SCENE_TYPE::Lobby);
  EXPECT_TRUE(Screen::AutorotateToLandscapeLeft());
  EXPECT_TRUE(Screen::AutorotateToLandscapeRight());
  EXPECT_TRUE(Screen::AutorotateToPortrait());
  EXPECT_FALSE(Screen::AutorotateToPortraitUpsideDown());
  EXPECT_TRUE(Popup::IsActive());
  EXPECT_FALSE(engine::Input::MultiTouchEnabled());
}

// The back key of the booted game reaches the play once a press, through the
// shell's routing: a press opens the pause menu (which then shows), the next
// resumes from it; on the game-over popup a press leaves for the music
// selection, after which no leave is left waiting and the key works on.
TEST_F(IngameSceneTest, TheBackKeyIsHandledOncePerPressAndLeavesNoWaitBehind) {
  IngameScene& scene = Play();
  IngameView& view = scene.View();
  view.State = IngameView::STATE::Running;
  // The play opened here without its loading: the notice of its missing
  // chart goes, so that the key reaches the scene as in a play.
  Popup::CloseAll(true);
  // Past the title (which this test world skips), the back key is on.
  SceneControl::SetIsEnableBackButton(true);
  // The shell takes the back key once no cover, wait, indicator or popup is up.
  ASSERT_TRUE(RunUntil([] {
    return !Fade::IsActive() && !Wait::IsActive() && !LoadingIndicator::IsActive() && Popup::Focused() == nullptr;
  }));
  ASSERT_FALSE(view.PopupPanelShown);
  auto back = [&] {
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    engine_->RunFrames(1);
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    engine_->RunFrames(1);
  };
  back();
  EXPECT_TRUE(view.PopupPauseShown) << "the pause menu shows";
  EXPECT_FALSE(view.PopupPauseContinueShown);
  back();
  EXPECT_FALSE(view.PopupPauseShown);
  EXPECT_TRUE(view.PopupPauseContinueShown) << "back resumes from the menu";
  ASSERT_TRUE(RunUntil([&] { return !view.PopupPanelShown; }, 400));
  EXPECT_FALSE(Wait::IsActive());

  view.OnGameOver();
  ASSERT_TRUE(view.PopupGameOverShown);
  back();
  back();
  LeaveFor(SCENE_TYPE::SelectMusic);
  EXPECT_TRUE(Shown(SCENE_TYPE::SelectMusic));
  ASSERT_TRUE(RunUntil([] { return !Wait::IsActive(); }, 120)) << "no leave wait is left behind";
}

// The fade before leaving, timed on the manual clock: the callback comes once
// the cover is complete, and the play screen is blocked from the start.
class FireLeaveTest : public playtest::PlayWorld {
 protected:
  void SetUp() override {
    PlayWorld::SetUp();
    engine::GameObject::Create("Fade")->AddComponent<Fade>();
    engine::GameObject::Create("Wait")->AddComponent<Wait>();
  }
};

TEST_F(FireLeaveTest, CallsBackWhenTheFadeIsDone) {
  for (const float length : {IngameScene::kLeaveFadeSeconds, IngameScene::kRetryFadeSeconds, 0.0f}) {
    SCOPED_TRACE(length);
    IngameScene scene;
    int calls = 0;
    const float start = engine::Time::unscaledTime();
    float at = -1;
    scene.FireLeave(
        [&] {
          ++calls;
          at = engine::Time::unscaledTime() - start;
        },
        length);
    EXPECT_TRUE(scene.WaitColliderShown);
    for (int i = 0; i < 120; ++i) engine_->RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_GE(at, length - 0.001f);
    EXPECT_LT(at, length + 0.1f);
    Fade::Close();
    engine_->RunFrames(3);
  }
}

// A second leave request (a second back key or button during the fade) is
// dropped: the scene leaves once, and no wait is left calling into it.
TEST_F(FireLeaveTest, TakesOneLeaveRequest) {
  IngameScene scene;
  int first = 0, second = 0;
  scene.FireLeave([&] { ++first; }, IngameScene::kLeaveFadeSeconds);
  scene.FireLeave([&] { ++second; }, IngameScene::kLeaveFadeSeconds);
  for (int i = 0; i < 120; ++i) engine_->RunFrames(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(Wait::IsActive());
  Fade::Close();
  engine_->RunFrames(3);
}

}  // namespace
}  // namespace gn
